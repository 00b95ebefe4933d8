#include "core/group_buy_rules.h"

#include "core/date_text.h"
#include "core/field_rules.h"

const QStringList& group_buy_platforms() {
    static const QStringList platforms{QStringLiteral("美团"), QStringLiteral("大众点评"), QStringLiteral("百度糯米")};
    return platforms;
}

Result<QString> checked_group_buy_code(const QString& code, const QString& platform, const QString& amount) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return failure(QStringLiteral("请输入团购码！"));
    if (!group_buy_platforms().contains(platform))
        return failure(QStringLiteral("请输入团购商家！"));
    if (!ruled_number(amount, kMoneyRule))
        return failure(QStringLiteral("金额输入错误！"));
    return trimmed;
}

bool group_buy_row_matches(const GroupBuyFilter& filter, const QString& time, const QString& code,
                           const QString& platform) {
    if (!filter.code.isEmpty())
        return code == filter.code.trimmed();
    if (!filter.platform.isEmpty() && platform != filter.platform)
        return false;
    const qsizetype day_end = time.indexOf(u'日');
    const QDate day = day_end < 0 ? QDate() : date_from_text(time.left(day_end + 1));
    return day.isValid() && day >= filter.from && day <= filter.to;
}
