// Login, staff registration, manager-password checks and the store settings read at start-up.
#include "core/password_hash.h"
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/sessions.h"
#include "server/staff_accounts.h"
#include "server/storage.h"

namespace {
const QString kManagerPost = QStringLiteral("管理");
const QString kManagerUser = QStringLiteral("#管理密码"); // the throttling key of manager checks
const QString kTooManyTries = QStringLiteral("密码错误次数过多，请稍后再试");

RecordSet staff_rows(CommandContext& context, QList<FieldValue> where) {
    where += store_of(context);
    return context.storage.select_rows(shop_table(table_names::staff), {}, where).value_or(RecordSet());
}

// The staff row of this store whose password matches, or -1.
int matching_row(const RecordSet& rows, const QString& password) {
    for (int row = 0; row < rows.record_count(); ++row)
        if (password_matches(password, rows.field_of(row, QStringLiteral("密码"))))
            return row;
    return -1;
}

// The manager password of the store: a staff row of post "管理" with that password. A match is the
// server's own approval for the privileged command that follows in this session; `manager` gets the
// matched row.
std::optional<CommandResult> check_manager(CommandContext& context, const QString& password, RecordSet& manager) {
    if (password_checks_blocked(context.storage, context.account, context.store, kManagerUser))
        return CommandResult::refused(kTooManyTries);
    const RecordSet managers = staff_rows(context, {{QStringLiteral("职务"), kManagerPost}});
    const int row = matching_row(managers, password);
    record_password_check(context.storage, context.account, context.store, kManagerUser, row >= 0);
    if (row < 0)
        return std::nullopt;
    approve_manager(context.storage, context.session, context.account, context.store);
    manager = single_row(managers.fields(), managers.rows()[row]);
    return CommandResult{true, {}, {}, context.session.token};
}

// A, S, A, S, typed manager password: one record of the manager's `field` when it matches, none when
// it does not. The stored password is never handed out: asked for 密码, the typed one comes back.
CommandResult manager_reply(CommandContext& context, const QString& field) {
    const QString& typed = context.fields[4];
    RecordSet manager;
    auto approved = check_manager(context, typed, manager);
    if (!approved)
        return CommandResult::rows(RecordSet({field}, {}));
    if (!approved->ok)
        return *approved;
    const bool password = field == QStringLiteral("密码");
    approved->records = single_row({field}, {password ? typed : manager.field_of(0, field)});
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

// The manager's account when the typed password matches.
CommandResult manager_account(CommandContext& context) { return manager_reply(context, QStringLiteral("用户名")); }

// The typed password when it matches.
CommandResult manager_password_match(CommandContext& context) { return manager_reply(context, QStringLiteral("密码")); }

// The manager's name when the typed password matches.
CommandResult manager_check(CommandContext& context) { return manager_reply(context, QStringLiteral("姓名")); }

// A, S, new account, password, name, post, A, S
CommandResult register_staff(CommandContext& context) {
    const QStringList& f = context.fields;
    if (f[2].isEmpty() || f[3].isEmpty())
        return CommandResult::refused(QStringLiteral("账号和密码不能为空"));
    switch (add_staff_row(context.storage, context.account, context.store, f[2], f[3], f[4], f[5])) {
    case StaffAdded::added: return {};
    case StaffAdded::exists: return CommandResult::refused(QStringLiteral("用户名重复！请重新输入"));
    case StaffAdded::failed: break;
    }
    return CommandResult::refused(kWriteFailedMessage);
}

CommandResult settings_fields(CommandContext& context, const QStringList& fields) {
    const auto rows = context.storage.select_rows(shop_table(table_names::system_settings), fields, store_of(context));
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
    table.add(224, {8, Access::ManagerApproved, true, register_staff, 6});
    table.add(9, {5, Access::Session, false, manager_check});
    table.add(225, {4, Access::Session, false, display_settings});
    table.add(250, {4, Access::Session, false, picture_settings});
}
