/*
 * Builds the choices for the hot keys from the service items, and reads and saves the text set for
 * each key. list_entry and parse_entry are two sides of one text format, name, space, price, ￥, so
 * a change to one needs the other. save writes the server row, its log entry and the local mirror
 * around a single operation.
 */
#include "sales/hot_key_store.h"

#include "core/field_rules.h"
#include "core/number_text.h"
#include "core/text_helpers.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

#include <QScopeGuard>

namespace {
const QString kLogText = QStringLiteral("快捷键设置");
} // namespace

namespace hot_keys {

// The discount counts in tenths, so 10 is the full price: a price of 50 with discount 8 gives 50 *
// 8 / 10 = 40.
QString list_entry(const QString& name, const QString& price, const QString& discount) {
    const double discounted = text_to_number(price) * text_to_number(discount) / 10;
    return name + QLatin1Char(' ') + cent_text(discounted) + QStringLiteral("￥");
}

std::optional<HotKeyItem> parse_entry(const QString& text) {
    const HotKeyItem item{quote_text(text, QString(), QStringLiteral(" ")),
                          quote_text(text, QStringLiteral(" "), QStringLiteral("￥"))};
    if (item.name.isEmpty() || !number_from_text(item.price))
        return std::nullopt;
    return item;
}

Result<QStringList> list_entries(StoreSession& session) {
    const auto items = query_once(session, command::service_items);
    if (!items)
        return std::unexpected(items.error());
    QStringList entries;
    for (int row = 0; row < items->record_count(); ++row) {
        const QString name = items->field_of(row, item_columns::item_name);
        // Items without a name are left out, whether it is empty or the literal text NULL.
        if (name.isEmpty() || name == QStringLiteral("NULL"))
            continue;
        entries << list_entry(name, items->field_of(row, item_columns::item_price),
                              items->field_of(row, item_columns::item_discount));
    }
    return entries;
}

Result<QStringList> saved(StoreSession& session) {
    const auto row = query_once(session, command::hot_key_row);
    if (!row)
        return std::unexpected(row.error());
    QStringList texts;
    // The texts come in hot_key_setting_fields order, the order in which save expects them back.
    for (const QString& field : hot_key_setting_fields())
        texts << row->field(field);
    return texts;
}

Result<void> save(StoreSession& session, const QStringList& texts) {
    // Opened here so that the lookup and the commit share one connection, which the guard closes
    // on every later return.
    if (auto connected = connect_server(); !connected)
        return connected;
    const auto disconnect = qScopeGuard([] { disconnect_server(); });
    const auto row = request_record_set(session, command::hot_key_row_exists);
    if (!row)
        return std::unexpected(row.error());
    NamedFields request;
    QList<FieldValue> mirror;
    // A list that is too short gives empty texts for the remaining keys, which clears them; texts
    // beyond kHotKeyListCount are ignored.
    for (int key = 0; key < kHotKeyListCount; ++key) {
        const QString& field = hot_key_setting_fields()[key];
        request.insert(field, texts.value(key));
        mirror << FieldValue{field, texts.value(key)};
    }
    WriteOperation operation(session);
    // The row has to exist before it can be saved, so its creation goes into the operation first.
    if (row->field(kStoreField).isEmpty())
        operation.add(command::create_hot_key_row);
    operation.add(command::save_hot_keys, request);
    Result<void> mirrored;
    // The hook writes its outcome into a local variable by reference, so it has to run before save
    // returns.
    operation.after_commit([&] { mirrored = put_store_rows(session, table_names::hot_keys, mirror); });
    add_operation_log(operation, kLogText, kLogText, QStringLiteral("0"), kLogText, LocalLogRow::always);
    const auto applied = operation.commit();
    // A failed commit is reported first; after a good one the caller gets the mirror's result, so
    // an error can also mean that just the local copy failed.
    return applied ? mirrored : applied;
}

} // namespace hot_keys
