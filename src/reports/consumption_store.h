#pragma once
// One card's consumption lines (会员消费明细表): online from the server, offline from the local table
// file, only this store's lines, in the order they were written.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QStringList>

// The fields of a line, in the order of the consumption list's columns.
inline const QStringList kConsumptionFields{QStringLiteral("卡号"),     QStringLiteral("时间"),
                                            QStringLiteral("消费项目"), QStringLiteral("消费金额"),
                                            QStringLiteral("剩余项目"), QStringLiteral("卡片余额"),
                                            QStringLiteral("增加积分"), QStringLiteral("操作员")};

// The card's lines, each the texts of kConsumptionFields; the card number is taken exactly as given.
Result<QList<QStringList>> consumption_records(StoreSession& session, const QString& card_number);
