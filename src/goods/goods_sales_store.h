#pragma once
// The goods takings of a month: 商品销售 of the store's day lines (账目数据), read from the server.
#include "core/day_totals.h"
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>

namespace goods_sales {

// The month's day lines (goods_sales_by_day) with their goods takings as stored. The month text is used as
// typed ("2016年12月"); a text of another form finds no line.
Result<QList<DatedAmount>> by_day(StoreSession& session, const QString& month_text);

} // namespace goods_sales
