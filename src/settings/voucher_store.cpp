#include "settings/voucher_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QString kLogType = QStringLiteral("系统设置");

Result<QList<Voucher>> local_vouchers(const StoreSession& session) {
    const auto rows =
        read_local_rows(table_names::item_settings,
                        {item_columns::voucher_name, item_columns::voucher_amount}, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    QList<Voucher> vouchers;
    for (const QStringList& row : *rows)
        if (!row[0].isEmpty())
            vouchers << Voucher{row[0], row[1]};
    return vouchers;
}

Result<QList<Voucher>> server_vouchers(StoreSession& session) {
    const auto reply = query_once(session, command::vouchers);
    if (!reply)
        return std::unexpected(reply.error());
    QList<Voucher> vouchers;
    for (int row = 0; row < reply->record_count(); ++row)
        vouchers << Voucher{reply->field_of(row, item_columns::voucher_name),
                            reply->field_of(row, item_columns::voucher_amount)};
    return vouchers;
}
} // namespace

namespace vouchers {

Result<QList<Voucher>> list(StoreSession& session) {
    return session.offline ? local_vouchers(session) : server_vouchers(session);
}

Result<void> add(StoreSession& session, const QString& name, const QString& amount) {
    WriteOperation operation(session);
    operation.add(command::add_voucher,
                  {{item_columns::voucher_name, name}, {item_columns::voucher_amount, amount}});
    const QString amount_text = QStringLiteral(" 金额:") + amount;
    add_operation_log(operation, QStringLiteral("代金券设置:") + name + amount_text,
                      QStringLiteral("代金券设置-") + name + amount_text, QStringLiteral("0"), kLogType,
                      LocalLogRow::always);
    // A 项目设置表 row that holds only the voucher and the store.
    const QStringList row =
        new_store_row(session, table_names::item_settings,
                      {{item_columns::voucher_name, name}, {item_columns::voucher_amount, amount}});
    Result<void> mirrored;
    operation.after_commit([&] { mirrored = append_local_row(table_names::item_settings, row); });
    const auto applied = operation.commit();
    disconnect_server();
    return applied ? mirrored : applied;
}

Result<void> remove(StoreSession& session, const Voucher& voucher) {
    WriteOperation operation(session);
    operation.add(command::delete_voucher, {{item_columns::voucher_name, voucher.name},
                                            {item_columns::voucher_amount, voucher.amount}});
    add_operation_log(operation, QStringLiteral("删除代金券:") + voucher.name, QStringLiteral("删除代金券-") + voucher.name,
                      QStringLiteral("0"), kLogType, LocalLogRow::always);
    const QList<FieldValue> filter = store_filter(session, {{item_columns::voucher_name, voucher.name},
                                                            {item_columns::voucher_amount, voucher.amount}});
    operation.after_commit([filter] { (void)delete_local_rows(table_names::item_settings, filter); });
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace vouchers
