#include "settings/receipt_settings_store.h"

#include "data/local_rows.h"
#include "data/server_link.h"

namespace {
// The local rows change only once the server applied the request.
Result<void> save_receipt_settings(StoreSession& session, int command, const QString& paper_width,
                                   const QList<FieldValue>& local_values) {
    const auto applied =
        query_once(session, command, {{settings_fields::logo, QString()}, {settings_fields::paper_width, paper_width}});
    if (!applied)
        return std::unexpected(applied.error());
    return put_store_rows(session, table_names::system_settings, local_values, StoreRows::every);
}
} // namespace

namespace receipt_settings {

QString paper_width(const QString& account, const QString& store) {
    const auto rows = read_local_rows(table_names::system_settings, {settings_fields::paper_width},
                                      {{kAccountField, account}, {kStoreField, store}});
    return rows && !rows->isEmpty() ? rows->first().first() : QString();
}

Result<void> clear_logo(StoreSession& session, const QString& paper_width) {
    return save_receipt_settings(session, command::clear_receipt_logo, paper_width,
                                 {{settings_fields::logo, QString()}, {settings_fields::paper_width, paper_width}});
}

Result<void> set_paper_width(StoreSession& session, const QString& paper_width) {
    return save_receipt_settings(session, command::set_paper_width, paper_width,
                                 {{settings_fields::paper_width, paper_width}});
}

} // namespace receipt_settings
