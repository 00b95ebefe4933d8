/*
 * Turns service item records into the texts offered for the hot keys and builds the request texts
 * of the hot-key commands. The requests take their identity values from identity_fields.
 */
#include "settings/hot_key_settings.h"

#include "core/number_text.h"
#include "data/server_link.h"

namespace {
constexpr int kServiceItemsCommand = 134;
constexpr int kHotKeyRowCommand = 135;
constexpr int kHotKeyRowExistsCommand = 136;
constexpr int kCreateHotKeyRowCommand = 137;
constexpr int kSaveHotKeysCommand = 138;
} // namespace

QString hot_key_list_entry(const QString& name, const QString& price, const QString& discount) {
    // The discount counts in tenths: price 50 with discount 8 gives 50 × 8 / 10 = 40, and discount
    // 10 leaves the price unchanged.
    const double discounted = text_to_number(price) * text_to_number(discount) / 10;
    return name + QLatin1Char(' ') + number_to_text(discounted) + QStringLiteral("￥");
}

QStringList hot_key_list_entries(const RecordSet& items) {
    QStringList entries;
    for (int row = 0; row < items.record_count(); ++row) {
        const QString name = items.field_of(row, QStringLiteral("项目名称"));
        if (name.isEmpty() || name == QStringLiteral("NULL"))
            continue;
        entries << hot_key_list_entry(name, items.field_of(row, QStringLiteral("项目价格")),
                                      items.field_of(row, QStringLiteral("项目折扣")));
    }
    return entries;
}

QString service_items_request() { return build_request_text(kServiceItemsCommand, identity_fields()); }
QString hot_key_row_request() { return build_request_text(kHotKeyRowCommand, identity_fields()); }
QString hot_key_row_exists_request() { return build_request_text(kHotKeyRowExistsCommand, identity_fields()); }
QString create_hot_key_row_request() { return build_request_text(kCreateHotKeyRowCommand, identity_fields()); }

QString save_hot_keys_request(const QStringList& texts) {
    const QStringList store = identity_fields().mid(0, 2);
    // The first two identity values stand before and after the texts, so eight texts make 2 + 8 +
    // 2 = 12 values. The number of texts is not checked here; the caller has to pass all eight in
    // key order.
    return build_request_text(kSaveHotKeysCommand, store + texts + store);
}
