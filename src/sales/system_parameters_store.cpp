/*
 * Loads and saves two display settings, the receipt-stub switch and the icon size, on the server
 * and in the local settings table. Loading asks the server when online, then makes sure a local
 * row exists, and reads its values from that row only when offline. Saving sends both values and a
 * log line as one operation and copies them into the local table after the commit. The switch is
 * stored as text, and stub_text supplies that text for reading and writing alike.
 */
#include "sales/system_parameters_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QString kServerLogText = QStringLiteral("修改系统设置");
const QString kLocalLogText = QStringLiteral("修改参数设置");

const QString kDefaultIconSize = QStringLiteral("110");

Result<SystemParameters> local_system_parameters(const StoreSession& session) {
    // The columns come back in the order asked for, so below [0] is the stub and [1] the icon
    // size.
    const auto rows = read_local_rows(table_names::system_settings, {settings_fields::stub, settings_fields::icon_size},
                                      store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    // No row gives the stub off and an empty icon size, which load then shows as "110".
    if (rows->isEmpty())
        return SystemParameters{};
    return SystemParameters{rows->first()[0] == system_parameters::stub_text(true), rows->first()[1]};
}

// The store's record on the server, made when it gives neither value.
Result<SystemParameters> server_settings_record(StoreSession& session) {
    const auto reply = query_once(session, command::settings_record);
    if (!reply)
        return std::unexpected(reply.error());
    const QString stub = reply->field(settings_fields::stub), icon_size = reply->field(settings_fields::icon_size);
    // One filled value is enough to count as a record. After a new one is made the values read
    // before are still returned, so the result is stub off and an empty size.
    if (stub.isEmpty() && icon_size.isEmpty()) {
        WriteOperation operation(session);
        operation.add(command::create_settings_record);
        const auto made = operation.commit();
        // Comes before the check of made, so that the connection is closed after a failed commit
        // too.
        disconnect_server();
        if (!made)
            return std::unexpected(made.error());
    }
    return SystemParameters{stub == system_parameters::stub_text(true), icon_size};
}
} // namespace

namespace system_parameters {

Result<std::optional<SystemParameters>> from_server(StoreSession& session) {
    const auto reply = query_once(session, command::display_settings);
    if (!reply)
        return std::unexpected(reply.error());
    // No record is a valid answer and not an error, so it is kept apart from a failed query.
    if (reply->record_count() == 0)
        return std::nullopt;
    return SystemParameters{reply->field(settings_fields::stub) == stub_text(true),
                            reply->field(settings_fields::icon_size)};
}

Result<void> make_local_record(const StoreSession& session) {
    const auto rows = read_local_rows(table_names::system_settings, {settings_fields::stub}, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    // An existing row is left as it is, so calling this at each load adds no second one.
    if (!rows->isEmpty())
        return {};
    return append_local_row(table_names::system_settings,
                            new_store_row(session, table_names::system_settings,
                                          {{settings_fields::stub, stub_text(false)},
                                           {settings_fields::icon_size, kDefaultIconSize}}));
}

Result<SystemParameters> load(StoreSession& session) {
    // The empty offline values only stand in until the local row has been read below.
    auto values = session.offline ? Result<SystemParameters>(SystemParameters{}) : server_settings_record(session);
    if (!values)
        return values;
    if (auto made = make_local_record(session); !made)
        return std::unexpected(made.error());
    // Must follow make_local_record, so that a store without a row gets its defaults first.
    if (session.offline)
        values = local_system_parameters(session);
    if (values && values->icon_size.isEmpty())
        values->icon_size = kDefaultIconSize;
    return values;
}

Result<void> save(StoreSession& session, const SystemParameters& values) {
    if (auto connected = connect_server(); !connected)
        return connected;
    WriteOperation operation(session);
    operation.add(values.receipt_stub ? command::receipt_stub_on : command::receipt_stub_off);
    operation.add(command::set_icon_size, {{settings_fields::icon_size, values.icon_size}});
    // Counts as success until the callback sets it. The callback holds references to locals of
    // this call and must not outlive it.
    Result<void> mirrored;
    operation.after_commit([&] {
        mirrored = put_store_rows(session, table_names::system_settings,
                                  {{settings_fields::stub, stub_text(values.receipt_stub)},
                                   {settings_fields::icon_size, values.icon_size}});
    });
    add_operation_log(operation, kServerLogText, kLocalLogText, QStringLiteral("0"), kServerLogText,
                      LocalLogRow::always, kLocalLogText);
    const auto applied = operation.commit();
    disconnect_server();
    // A failed commit is reported first. An error from mirrored means the commit went through and
    // only the local copy failed.
    return applied ? mirrored : applied;
}

QString stub_text(bool receipt_stub) { return receipt_stub ? QStringLiteral("是") : QStringLiteral("否"); }

std::optional<int> icon_side(const QString& icon_size) {
    bool whole = false;
    // " 110 " gives 110, while "", "abc", "110.5" and a number too large for int leave whole
    // false; "0" and "-5" fail the range test.
    const int side = icon_size.trimmed().toInt(&whole);
    if (!whole || side <= 0)
        return std::nullopt;
    return side;
}

} // namespace system_parameters
