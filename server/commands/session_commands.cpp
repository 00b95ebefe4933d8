// Login, staff registration, manager-password checks and the store settings read at start-up.
#include "core/password_hash.h"
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/sessions.h"
#include "server/storage.h"

namespace {
const QString kManagerPost = QStringLiteral("管理");
const QString kManagerUser = QStringLiteral("#管理密码"); // the throttling key of manager checks
const QString kTooManyTries = QStringLiteral("密码错误次数过多，请稍后再试");

const TableDefinition& staff_table() { return *find_table(table_names::staff); }
const TableDefinition& settings_table() { return *find_table(table_names::system_settings); }

RecordSet staff_rows(CommandContext& context, QList<FieldValue> where) {
    where += store_of(context);
    return context.storage.select_rows(staff_table(), {}, where).value_or(RecordSet());
}

// The staff row of this store whose password matches, or -1.
int matching_row(const RecordSet& rows, const QString& password) {
    for (int row = 0; row < rows.record_count(); ++row)
        if (password_matches(password, rows.field_of(row, QStringLiteral("密码"))))
            return row;
    return -1;
}

// The manager password of the store: a staff row of post "管理" with that password. A match is the
// server's own approval for the privileged command that follows in this session.
std::optional<CommandResult> check_manager(CommandContext& context, const QString& password, QString* user) {
    if (password_checks_blocked(context.storage, context.account, context.store, kManagerUser))
        return CommandResult::refused(kTooManyTries);
    const RecordSet managers = staff_rows(context, {{QStringLiteral("职务"), kManagerPost}});
    const int row = matching_row(managers, password);
    record_password_check(context.storage, context.account, context.store, kManagerUser, row >= 0);
    if (row < 0)
        return std::nullopt;
    approve_manager(context.storage, context.session, context.account, context.store);
    if (user)
        *user = managers.field_of(row, QStringLiteral("用户名"));
    return CommandResult{true, {}, {}, context.session.token};
}

CommandResult manager_reply(CommandContext& context, const QString& password, const QString& field,
                            bool field_is_user) {
    QString user;
    auto approved = check_manager(context, password, &user);
    if (!approved)
        return CommandResult::rows(RecordSet({field}, {}));
    if (!approved->ok)
        return *approved;
    approved->records = single_row({field}, {field_is_user ? user : password});
    return *approved;
}

// A, S, A, S, operator account, operator password
CommandResult login(CommandContext& context) {
    const QString& user = context.fields[4];
    if (password_checks_blocked(context.storage, context.account, context.store, user))
        return CommandResult::refused(kTooManyTries);
    const RecordSet rows = staff_rows(context, {{QStringLiteral("用户名"), user}});
    const int row = matching_row(rows, context.fields[5]);
    record_password_check(context.storage, context.account, context.store, user, row >= 0);
    const QStringList fields{QStringLiteral("姓名"), QStringLiteral("职务")};
    if (row < 0)
        return CommandResult::rows(RecordSet(fields, {}));
    const QString name = rows.field_of(row, fields[0]);
    const Session session = create_session(context.storage, context.account, context.store, name);
    return {true, {}, single_row(fields, {name, rows.field_of(row, fields[1])}), session.token};
}

// A, S, A, S, new account: the account's row when it is taken.
CommandResult account_taken(CommandContext& context) {
    const RecordSet rows = staff_rows(context, {{QStringLiteral("用户名"), context.fields[4]}});
    return CommandResult::rows(single_row({QStringLiteral("用户名")},
                                          {rows.field_of(0, QStringLiteral("用户名"))}));
}

// A, S, A, S, typed manager password: the manager's account when it matches.
CommandResult manager_account(CommandContext& context) {
    return manager_reply(context, context.fields[4], QStringLiteral("用户名"), true);
}

// A, S, A, S, typed manager password: the stored password is never handed out; the typed one comes back
// when it matches.
CommandResult manager_password_match(CommandContext& context) {
    return manager_reply(context, context.fields[4], QStringLiteral("密码"), false);
}

// A, S, A, S, typed manager password: the manager's name when it matches.
CommandResult manager_check(CommandContext& context) {
    QString user;
    auto approved = check_manager(context, context.fields[4], &user);
    if (!approved)
        return CommandResult::rows(RecordSet({QStringLiteral("姓名")}, {}));
    if (!approved->ok)
        return *approved;
    const RecordSet rows = staff_rows(context, {{QStringLiteral("用户名"), user}});
    approved->records = single_row({QStringLiteral("姓名")}, {rows.field_of(0, QStringLiteral("姓名"))});
    return *approved;
}

// A, S, new account, password, name, post, A, S
CommandResult register_staff(CommandContext& context) {
    const QStringList& f = context.fields;
    if (!names_own_store(context, 6))
        return CommandResult::refused(kWrongStoreMessage);
    if (f[2].isEmpty() || f[3].isEmpty())
        return CommandResult::refused(QStringLiteral("账号和密码不能为空"));
    if (staff_rows(context, {{QStringLiteral("用户名"), f[2]}}).record_count() > 0)
        return CommandResult::refused(QStringLiteral("用户名重复！请重新输入"));
    if (!context.storage.insert_row(staff_table(), {f[2], hash_password(f[3]), f[4], f[5], f[6], f[7]}))
        return CommandResult::refused(QStringLiteral("写入失败"));
    return {};
}

CommandResult settings_fields(CommandContext& context, const QStringList& fields) {
    const auto rows = context.storage.select_rows(settings_table(), fields, store_of(context));
    if (!rows || rows->record_count() == 0)
        return CommandResult::rows(RecordSet(fields, {}));
    return CommandResult::rows(single_row(fields, rows->rows().first()));
}

CommandResult display_settings(CommandContext& context) {
    return settings_fields(context, {QStringLiteral("图标大小"), QStringLiteral("是否出存根")});
}

CommandResult picture_settings(CommandContext& context) {
    return settings_fields(context, {QStringLiteral("备用1"), QStringLiteral("备用2"), QStringLiteral("备用3")});
}
} // namespace

void register_session_commands(CommandTable& table) {
    table.add(222, {6, Access::Open, false, login});
    table.add(89, {5, Access::Open, false, account_taken});
    table.add(90, {5, Access::Open, false, manager_account});
    table.add(223, {5, Access::Open, false, manager_password_match});
    table.add(224, {8, Access::ManagerApproved, true, register_staff});
    table.add(9, {5, Access::Session, false, manager_check});
    table.add(225, {4, Access::Session, false, display_settings});
    table.add(250, {4, Access::Session, false, picture_settings});
}
