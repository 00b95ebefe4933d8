#pragma once
// Group-buy codes (团购明细表): the three platforms, what a saved code must hold and which rows a query
// of the details window keeps; the front desk's offline list and the server apply the same rules.
#include "core/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

// "美团", "大众点评", "百度糯米".
const QStringList& group_buy_platforms();

inline const QString kGroupBuyCodeUsedMessage = QStringLiteral("团购码已使用，请重新输入");

// The code without the blanks around it; refused when empty, when the platform is none of the three or
// the amount is no number ≥ 0.
Result<QString> checked_group_buy_code(const QString& code, const QString& platform, const QString& amount);

// Which rows a query keeps: a day range (from … to, both included, by the day their 时间 begins with),
// and, when given, one platform or one code.
struct GroupBuyFilter {
    QDate from;
    QDate to;
    QString platform; // empty: every 类型
    QString code;     // given: this code over all days
};
bool group_buy_row_matches(const GroupBuyFilter& filter, const QString& time, const QString& code,
                           const QString& platform);
