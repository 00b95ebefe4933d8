#include "goods/goods_sales_store.h"

#include "data/server_link.h"

namespace goods_sales {

Result<QList<DatedAmount>> by_day(StoreSession& session, const QString& month_text) {
    const auto reply = request_record_set(session, command::goods_sales_by_day, {{QStringLiteral("月份"), month_text}});
    if (!reply)
        return std::unexpected(reply.error());
    QList<DatedAmount> days;
    for (int row = 0; row < reply->record_count(); ++row)
        days << DatedAmount{reply->field_of(row, account_columns::date),
                            reply->field_of(row, account_columns::goods_sales)};
    return days;
}

} // namespace goods_sales
