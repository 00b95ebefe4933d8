#pragma once
// One card's consumption lines (会员消费明细表): online from the server, offline from the local table
// file, only this store's lines, in the order they were written.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QStringList>

// The fields of a line, in the order of the consumption list's columns.
inline const QStringList kConsumptionFields{
    consumption_columns::card_number,  consumption_columns::time,         consumption_columns::item,
    consumption_columns::amount,       consumption_columns::items_left,   consumption_columns::balance,
    consumption_columns::points_added, consumption_columns::operator_name};

namespace consumption {

// The card's lines, each the texts of kConsumptionFields; the card number is taken exactly as given.
Result<QList<QStringList>> records(StoreSession& session, const QString& card_number);

} // namespace consumption
