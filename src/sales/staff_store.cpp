#include "sales/staff_store.h"

#include "core/password_hash.h"
#include "data/local_rows.h"
#include "data/server_link.h"

namespace {
// `command` answers with the manager's `answer` field, empty when the password is wrong.
Result<void> check_manager(StoreSession& session, const QString& password, int command, const QString& answer) {
    if (session.offline) {
        const auto manager = staff::find_local(session, staff_columns::post, kManagerPost, password);
        if (!manager)
            return std::unexpected(manager.error());
        return *manager ? Result<void>() : failure(kWrongManagerPassword);
    }
    // On a fresh connection: the check passes when the reply names the manager.
    const auto reply = query_once(session, command, {{QStringLiteral("管理密码"), password}});
    if (!reply)
        return std::unexpected(reply.error());
    if (reply->field(answer).isEmpty())
        return failure(kWrongManagerPassword);
    return {};
}
} // namespace

namespace staff {

Result<std::optional<StaffMember>> find_local(const StoreSession& session, const QString& field,
                                                    const QString& value, const QString& password) {
    const auto rows = read_local_rows(table_names::staff,
                                      {staff_columns::name, staff_columns::post, staff_columns::password},
                                      store_filter(session, {{field, value}}));
    if (!rows)
        return std::unexpected(rows.error());
    for (const QStringList& row : *rows)
        if (password_matches(password, row[2]))
            return StaffMember{row[0], row[1]};
    return std::nullopt;
}

Result<void> check_manager_password(StoreSession& session, const QString& password) {
    return check_manager(session, password, command::manager_check, staff_columns::name);
}

Result<void> check_manager_post(StoreSession& session, const QString& password) {
    return check_manager(session, password, command::manager_post, staff_columns::post);
}

Result<QStringList> names(StoreSession& session) {
    QStringList names;
    if (session.offline) {
        const auto rows = read_local_rows(table_names::staff, {staff_columns::name}, store_filter(session));
        if (!rows)
            return std::unexpected(rows.error());
        for (const QStringList& row : *rows)
            names << row[0];
        return names;
    }
    const auto reply = query_once(session, command::staff_names);
    if (!reply)
        return std::unexpected(reply.error());
    for (int row = 0; row < reply->record_count(); ++row)
        names << reply->field_of(row, staff_columns::name);
    return names;
}

} // namespace staff
