#include "app/login_store.h"

#include "core/password_hash.h"
#include "data/local_rows.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "sales/staff_store.h"

#include <optional>

namespace {
const QString kManagerPassword = QStringLiteral("管理密码");

// The server's login check; a session token comes back with a match.
Result<std::optional<StaffMember>> check_on_server(StoreSession& session, const QString& account,
                                                   const QString& password) {
    const auto reply = request_record_set(session, command::login,
                                          {{staff_columns::user_name, account}, {staff_columns::password, password}});
    if (!reply)
        return std::unexpected(reply.error());
    const QString name = reply->field(staff_columns::name);
    if (name.isEmpty())
        return std::nullopt;
    return StaffMember{name, reply->field(staff_columns::post)};
}

Result<void> keep_operator_row(const StoreSession& session, const QString& account, const QString& password) {
    const QList<FieldValue> values{{staff_columns::password, hash_password(password)},
                                   {staff_columns::name, session.operator_name},
                                   {staff_columns::post, session.operator_post}};
    const auto changed = modify_local_rows(
        table_names::staff, store_filter(session, {{staff_columns::user_name, account}}), values);
    if (!changed)
        return std::unexpected(changed.error());
    if (*changed > 0)
        return {};
    return append_local_row(table_names::staff,
                            new_store_row(session, table_names::staff,
                                          QList<FieldValue>{{staff_columns::user_name, account}} + values));
}

// The manager's account for the typed password; failing that, the match of the typed password.
Result<void> check_registration_password(StoreSession& session, const QString& typed) {
    const auto manager = request_record_set(session, command::manager_account, {{kManagerPassword, typed}});
    if (!manager)
        return std::unexpected(manager.error());
    if (!manager->field(staff_columns::user_name).isEmpty())
        return {};
    const auto match = request_record_set(session, command::manager_password_match, {{kManagerPassword, typed}});
    if (!match)
        return std::unexpected(match.error());
    if (match->field(QStringLiteral("匹配")) == QStringLiteral("是"))
        return {};
    return failure(kWrongRegistrationPassword);
}
} // namespace

namespace login {

Result<void> log_in(StoreSession& session, const QString& account, const QString& password) {
    const auto staff = session.offline
                           ? staff::find_local(session, staff_columns::user_name, account, password)
                           : check_on_server(session, account, password);
    if (!staff)
        return std::unexpected(staff.error());
    if (!*staff)
        return failure(kWrongLogin);
    session.operator_name = (*staff)->name;
    session.operator_post = (*staff)->post;
    session.operator_account = account;
    return {};
}

Result<void> keep_operator_for_offline(StoreSession& session, const QString& account, const QString& password) {
    return keep_operator_row(session, account, password);
}

Result<StorePictureMarkers> fetch_picture_settings(StoreSession& session) {
    const auto reply = request_record_set(session, command::picture_settings);
    if (!reply)
        return std::unexpected(reply.error());
    const QString width = reply->field(settings_fields::paper_width);
    if (!width.isEmpty()) {
        const auto mirrored = modify_local_rows(table_names::system_settings, store_filter(session),
                                                {{settings_fields::paper_width, width}});
        if (!mirrored)
            return std::unexpected(mirrored.error());
    }
    return StorePictureMarkers{!reply->field(settings_fields::logo).isEmpty(),
                               !reply->field(settings_fields::qr).isEmpty()};
}

Result<void> register_staff(StoreSession& session, const NewStaff& staff, const QString& manager_password) {
    const auto taken =
        request_record_set(session, command::account_taken, {{staff_columns::user_name, staff.account}});
    if (!taken)
        return std::unexpected(taken.error());
    if (!taken->field(staff_columns::user_name).isEmpty())
        return failure(kAccountTaken);
    if (auto approved = check_registration_password(session, manager_password); !approved)
        return approved;
    const auto registered = request_record_set(session, command::register_staff,
                                               {{staff_columns::user_name, staff.account},
                                                {staff_columns::password, staff.password},
                                                {staff_columns::name, staff.name},
                                                {staff_columns::post, staff.post}});
    if (!registered)
        return std::unexpected(registered.error());
    return append_local_row(table_names::staff,
                            new_store_row(session, table_names::staff,
                                          {{staff_columns::user_name, staff.account},
                                           {staff_columns::password, hash_password(staff.password)},
                                           {staff_columns::name, staff.name},
                                           {staff_columns::post, staff.post}}));
}

} // namespace login
