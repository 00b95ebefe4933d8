#include "staff/staff_list_store.h"

#include "core/password_hash.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QString kLogType = QStringLiteral("系统设置");

// The user name is free for this staff member (`own_user`, empty for a new one) and the manager
// password is right; manager_account also approves the write that follows.
Result<void> check_staff_change(StoreSession& session, const QString& user, const QString& own_user,
                                const QString& manager_password) {
    const auto taken = query_once(session, command::account_taken, {{staff_columns::user_name, user}});
    if (!taken)
        return std::unexpected(taken.error());
    const QString found = taken->field(staff_columns::user_name);
    if (!found.isEmpty() && found != own_user)
        return failure(kUserTaken);
    const auto manager = query_once(session, command::manager_account, {{QStringLiteral("管理密码"), manager_password}});
    if (!manager)
        return std::unexpected(manager.error());
    if (manager->field(staff_columns::user_name).isEmpty())
        return failure(kWrongStaffManagerPassword);
    return {};
}

NamedFields staff_values(const NewStaff& staff) {
    return {{staff_columns::user_name, staff.account},
            {staff_columns::password, staff.password},
            {staff_columns::name, staff.name},
            {staff_columns::post, staff.post}};
}

// The local values of a staff member: the password only as its hash.
QList<FieldValue> local_staff_values(const NewStaff& staff) {
    return {{staff_columns::user_name, staff.account},
            {staff_columns::password, hash_password(staff.password)},
            {staff_columns::name, staff.name},
            {staff_columns::post, staff.post}};
}

// Commits the operation; a failed local step fails the result, after the server has it.
Result<void> commit_with_mirror(WriteOperation& operation, std::function<Result<void>()> mirror) {
    Result<void> mirrored;
    operation.after_commit([&] { mirrored = mirror(); });
    const auto applied = operation.commit();
    disconnect_server();
    return applied ? mirrored : applied;
}

Result<void> changed_rows(const Result<int>& rows) {
    if (!rows)
        return std::unexpected(rows.error());
    return {};
}
} // namespace

namespace staff_list {

Result<QList<StaffRecord>> list(StoreSession& session) {
    if (session.offline)
        return QList<StaffRecord>();
    const auto reply = query_once(session, command::staff_list);
    if (!reply)
        return std::unexpected(reply.error());
    QList<StaffRecord> staff;
    for (int row = 0; row < reply->record_count(); ++row)
        staff << StaffRecord{reply->field_of(row, staff_columns::user_name),
                             reply->field_of(row, staff_columns::name),
                             reply->field_of(row, staff_columns::post), reply->field_of(row, kStoreField)};
    return staff;
}

Result<void> add(StoreSession& session, const NewStaff& staff, const QString& manager_password) {
    if (auto checked = check_staff_change(session, staff.account, QString(), manager_password); !checked)
        return checked;
    WriteOperation operation(session);
    operation.add(command::add_staff, staff_values(staff));
    add_operation_log(operation, QStringLiteral("新增员工:") + staff.name, QStringLiteral("新增员工-") + staff.name,
                      QStringLiteral("0"), kLogType, LocalLogRow::always);
    const QStringList row = new_store_row(session, table_names::staff, local_staff_values(staff));
    return commit_with_mirror(operation, [row] { return append_local_row(table_names::staff, row); });
}

Result<void> modify(StoreSession& session, const QString& old_user, const NewStaff& staff,
                          const QString& manager_password) {
    if (auto checked = check_staff_change(session, staff.account, old_user, manager_password); !checked)
        return checked;
    WriteOperation operation(session);
    NamedFields values = staff_values(staff);
    values.insert(QStringLiteral("原用户名"), old_user);
    operation.add(command::modify_staff, values);
    add_operation_log(operation, QStringLiteral("修改员工信息:") + old_user, QStringLiteral("修改员工信息-") + old_user,
                      QStringLiteral("0"), kLogType, LocalLogRow::always);
    const QList<FieldValue> filter = store_filter(session, {{staff_columns::user_name, old_user}});
    const QList<FieldValue> set = local_staff_values(staff);
    return commit_with_mirror(operation,
                              [filter, set] { return changed_rows(modify_local_rows(table_names::staff, filter, set)); });
}

Result<void> remove(StoreSession& session, const StaffRecord& staff) {
    WriteOperation operation(session);
    operation.add(command::delete_staff, {{staff_columns::user_name, staff.user},
                                          {staff_columns::name, staff.name},
                                          {staff_columns::post, staff.post}});
    const QString action = QStringLiteral("删除员工:") + staff.name;
    add_operation_log(operation, action, action, QStringLiteral("0"), kLogType, LocalLogRow::always);
    const QList<FieldValue> filter = store_filter(session, {{staff_columns::user_name, staff.user}});
    return commit_with_mirror(operation, [filter] { return changed_rows(delete_local_rows(table_names::staff, filter)); });
}

} // namespace staff_list
