#include "server/modules/staff.h"

#include "core/password_hash.h"
#include "server/modules/modules.h"
#include "server/sessions.h"

namespace {
const QString kTypedManagerPassword = QStringLiteral("管理密码"); // a request field, never a column
const QString kManagerPost = QStringLiteral("管理");
const QString kManagerUser = QStringLiteral("#管理密码"); // the throttling key of manager checks
const QString kMatched = QStringLiteral("匹配");          // manager_password_match's answer: "是" or "否"
const QString kTooManyTries =
    QStringLiteral("密码错误次数过多，请%1秒后再试").arg(kPasswordBlockSeconds);

const TableDefinition& staff_table() { return shop_table(table_names::staff); }

RecordSet staff_rows(CommandContext& context, QList<FieldValue> where) {
    where += store_of(context);
    return context.storage.select_rows(staff_table(), {}, where).value_or(RecordSet());
}

// The staff row of this store whose password matches, or -1. A match of an outdated hash stores the
// password's fresh hash in its place.
int matching_row(CommandContext& context, const RecordSet& rows, const QString& password) {
    for (int row = 0; row < rows.record_count(); ++row) {
        const QString stored = rows.field_of(row, staff_columns::password);
        if (!context.passwords.matches(password, stored))
            continue;
        if (PasswordWork::outdated(stored)) {
            QList<FieldValue> where = store_of(context);
            where.prepend({staff_columns::user_name, rows.field_of(row, staff_columns::user_name)});
            context.storage.update_rows(staff_table(),
                                        {{staff_columns::password, context.passwords.hash(password)}}, where);
        }
        return row;
    }
    return -1;
}

// The manager password of the store: a staff row of post "管理" with that password. A match is the
// server's own approval for the privileged command that follows in this session; `manager` gets the
// matched row. Wrong ones are counted per source address, so that one desk never locks another's.
std::optional<CommandResult> check_manager(CommandContext& context, const QString& password, RecordSet& manager) {
    if (password_checks_blocked(context.storage, context.account, context.store, kManagerUser, context.source))
        return CommandResult::refused(kTooManyTries);
    const RecordSet managers = staff_rows(context, {{staff_columns::post, kManagerPost}});
    const int row = matching_row(context, managers, password);
    record_password_check(context.storage, context.account, context.store, kManagerUser, context.source, row >= 0);
    if (row < 0)
        return std::nullopt;
    approve_manager(context.storage, context.session, context.account, context.store);
    manager = single_row(managers.fields(), managers.rows()[row]);
    return CommandResult{true, {}, {}, context.session.token, {}};
}

// One record of the manager's `field` when the typed manager password matches, none when it does not;
// for 匹配 one record saying whether it matched. No password is ever handed out.
CommandResult manager_reply(CommandContext& context, const QString& field) {
    RecordSet manager;
    auto approved = check_manager(context, context.field(kTypedManagerPassword), manager);
    if (approved && !approved->ok)
        return *approved;
    if (field == kMatched) {
        CommandResult answer = approved.value_or(CommandResult{});
        answer.records = single_row({kMatched}, {approved ? QStringLiteral("是") : QStringLiteral("否")});
        return answer;
    }
    if (!approved)
        return CommandResult::rows(RecordSet({field}, {}));
    approved->records = single_row({field}, {manager.field_of(0, field)});
    return *approved;
}

CommandResult login(CommandContext& context) {
    const QString user = context.field(staff_columns::user_name);
    if (password_checks_blocked(context.storage, context.account, context.store, user, context.source))
        return CommandResult::refused(kTooManyTries);
    const RecordSet rows = staff_rows(context, {{staff_columns::user_name, user}});
    const int row = matching_row(context, rows, context.field(staff_columns::password));
    record_password_check(context.storage, context.account, context.store, user, context.source, row >= 0);
    const QStringList fields{staff_columns::name, staff_columns::post};
    if (row < 0)
        return CommandResult::rows(RecordSet(fields, {}));
    const QString name = rows.field_of(row, staff_columns::name);
    const Session session = create_session(context.storage, context.account, context.store, name, user);
    return {true, {}, single_row(fields, {name, rows.field_of(row, staff_columns::post)}), session.token, {}};
}

// The account's row when it is taken; before login the answer is always "free", so that nobody learns
// the store's user names (the registration is refused the taken name all the same).
CommandResult account_taken(CommandContext& context) {
    const bool logged_in = context.session.valid() && !context.session.operator_name.isEmpty();
    const RecordSet rows =
        logged_in ? staff_rows(context, {{staff_columns::user_name, context.field(staff_columns::user_name)}})
                  : RecordSet();
    return CommandResult::rows(
        single_row({staff_columns::user_name}, {rows.field_of(0, staff_columns::user_name)}));
}

CommandResult manager_account(CommandContext& context) {
    return manager_reply(context, staff_columns::user_name);
}
CommandResult manager_password_match(CommandContext& context) { return manager_reply(context, kMatched); }
CommandResult manager_check(CommandContext& context) {
    return manager_reply(context, staff_columns::name);
}
CommandResult manager_post(CommandContext& context) {
    return manager_reply(context, staff_columns::post);
}

const QString kEmptyUserOrPassword = QStringLiteral("账号和密码不能为空");

// A staff row from the request's fields; a user name the store has already is refused with `taken`.
CommandResult add_requested_staff(CommandContext& context, const QString& taken) {
    const QString user = context.field(staff_columns::user_name),
                  password = context.field(staff_columns::password);
    if (user.isEmpty() || password.isEmpty())
        return CommandResult::refused(kEmptyUserOrPassword);
    switch (insert_staff_row(context.storage, context.account, context.store, user,
                             context.passwords.hash(password), context.field(staff_columns::name),
                             context.field(staff_columns::post))) {
    case StaffAdded::added: return {};
    case StaffAdded::exists: return CommandResult::refused(taken);
    case StaffAdded::failed: break;
    }
    return CommandResult::refused(kWriteFailedMessage);
}

CommandResult register_staff(CommandContext& context) {
    return add_requested_staff(context, QStringLiteral("用户名重复！请重新输入"));
}

// The store's staff without their passwords.
CommandResult staff_list(CommandContext& context) {
    const auto rows = context.storage.select_rows(
        staff_table(), {staff_columns::user_name, staff_columns::name, staff_columns::post, kStoreField},
        store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(*rows);
}

const QString kUserTaken = QStringLiteral("用户名重复！");

// Whether the user is the only 管理 among the store's staff rows (用户名, 职务): without one no manager
// password opens a gate at any desk.
bool last_manager(const RecordSet& staff, const QString& user) {
    int managers = 0;
    bool is_manager = false;
    for (const QStringList& row : staff.rows()) {
        if (row[1] != kManagerPost)
            continue;
        ++managers;
        is_manager = is_manager || row[0] == user;
    }
    return is_manager && managers == 1;
}
const QString kNoSuchStaff = QStringLiteral("没有该员工");

CommandResult add_staff(CommandContext& context) { return add_requested_staff(context, kUserTaken); }

// The old user name's row takes the new values and a fresh hash of the new password; the sessions
// of the old account end.
CommandResult modify_staff(CommandContext& context) {
    const QString user = context.field(staff_columns::user_name),
                  password = context.field(staff_columns::password);
    const QString old_user = context.field(QStringLiteral("原用户名"));
    if (user.isEmpty() || password.isEmpty())
        return CommandResult::refused(kEmptyUserOrPassword);
    const QString hashed = context.passwords.hash(password);
    const auto named = context.storage.select_rows_for_update(
        staff_table(), {staff_columns::user_name, staff_columns::post}, store_of(context));
    if (!named)
        return CommandResult::refused(kReadFailedMessage);
    QStringList users;
    for (const QStringList& row : named->rows())
        users << row[0];
    if (!users.contains(old_user))
        return CommandResult::refused(kNoSuchStaff);
    if (user != old_user && users.contains(user))
        return CommandResult::refused(kUserTaken);
    if (context.field(staff_columns::post) != kManagerPost && last_manager(*named, old_user))
        return CommandResult::refused(QStringLiteral("不能取消门店最后一名管理员的管理职务！"));
    QList<FieldValue> where = store_of(context);
    where.prepend({staff_columns::user_name, old_user});
    const int changed =
        context.storage.update_rows(staff_table(),
                                    {{staff_columns::user_name, user},
                                     {staff_columns::password, hashed},
                                     {staff_columns::name, context.field(staff_columns::name)},
                                     {staff_columns::post, context.field(staff_columns::post)}},
                                    where);
    if (changed <= 0 || !end_operator_sessions(context.storage, context.account, context.store, old_user))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// The row of that user name, and its sessions; the name and post of the request are not part of the
// key. The store's rows stay locked until the end, so two desks deleting its last two managers at once
// keep one.
CommandResult delete_staff(CommandContext& context) {
    const auto staff = context.storage.select_rows_for_update(
        staff_table(), {staff_columns::user_name, staff_columns::post}, store_of(context));
    if (!staff)
        return CommandResult::refused(kReadFailedMessage);
    if (last_manager(*staff, context.field(staff_columns::user_name)))
        return CommandResult::refused(QStringLiteral("不能删除门店的最后一名管理员！"));
    QList<FieldValue> where = store_of(context);
    where.prepend({staff_columns::user_name, context.field(staff_columns::user_name)});
    const int deleted = context.storage.delete_rows(staff_table(), where);
    if (deleted == 0)
        return CommandResult::refused(kNoSuchStaff);
    if (deleted < 0
        || !end_operator_sessions(context.storage, context.account, context.store,
                                  context.field(staff_columns::user_name)))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// The front desk leaves: its session ends.
CommandResult exit_notice(CommandContext& context) {
    end_session(context.storage, context.session.token);
    return {};
}
} // namespace

StaffAdded add_staff_row(Storage& storage, const QString& account, const QString& store, const QString& user,
                         const QString& password, const QString& name, const QString& post) {
    return insert_staff_row(storage, account, store, user, hash_password(password), name, post);
}

StaffAdded insert_staff_row(Storage& storage, const QString& account, const QString& store, const QString& user,
                            const QString& password_hash, const QString& name, const QString& post) {
    const auto existing = storage.select_rows(
        staff_table(), {staff_columns::user_name},
        {{staff_columns::user_name, user}, {kAccountField, account}, {kStoreField, store}});
    if (!existing)
        return StaffAdded::failed;
    if (existing->record_count() > 0)
        return StaffAdded::exists;
    // A desk adding the same account at this moment is held off by the table's unique index.
    switch (storage.insert_row_if_absent(staff_table(), {user, password_hash, name, post, account, store})) {
    case 1: return StaffAdded::added;
    case 0: return StaffAdded::exists;
    default: return StaffAdded::failed;
    }
}

void register_staff_commands(HandlerTable& table) {
    table.insert(command::login, login);
    table.insert(command::account_taken, account_taken);
    table.insert(command::manager_account, manager_account);
    table.insert(command::manager_password_match, manager_password_match);
    table.insert(command::manager_check, manager_check);
    table.insert(command::manager_post, manager_post);
    table.insert(command::register_staff, register_staff);
    table.insert(command::staff_list, staff_list);
    table.insert(command::add_staff, add_staff);
    table.insert(command::modify_staff, modify_staff);
    table.insert(command::delete_staff, delete_staff);
    table.insert(command::exit_notice, exit_notice);
}
