/*
 * Answers whether a store may export its members and serves the members page by page to a store
 * that may. Both handlers go through export_allowed, which reads the store's settings row and
 * keeps a failed read apart from a refusal. set_export_right writes the same column from outside
 * the command table, and the next request sees its change because nothing here caches the right.
 */
#include "server/modules/member_export.h"

#include "server/modules/modules.h"

namespace {
const QString kRightField = QStringLiteral("导出会员");
const QString kAllowed = QStringLiteral("是");
const QString kRefused = QStringLiteral("否");
const QString kNoRight = QStringLiteral("没有导出会员权限！");
constexpr int kPageSize = 100;

const TableDefinition& system_settings() { return shop_table(table_names::system_settings); }

// nullopt when the settings cannot be read.
std::optional<bool> export_allowed(Storage& storage, const QString& account, const QString& store) {
    const auto rows = storage.select_rows(system_settings(), {settings_fields::export_right},
                                          {{kAccountField, account}, {kStoreField, store}});
    if (!rows)
        return std::nullopt;
    // Only the exact text 否 refuses. The row count is not checked, so the rule for a store without
    // a row rests on field_of giving some other text for it.
    return rows->field_of(0, settings_fields::export_right) != kRefused;
}

CommandResult export_right(CommandContext& context) {
    const auto allowed = export_allowed(context.storage, context.account, context.store);
    if (!allowed)
        return CommandResult::refused(kReadFailedMessage);
    // The reply is reduced to 是 or 否, so a column left empty is reported as 是.
    return CommandResult::rows(single_row({kRightField}, {*allowed ? kAllowed : kRefused}));
}

// The export's columns; the password's hash never leaves the server: only whether there is one.
QString export_columns() {
    // The alias gives the computed password column its own field name back, so the reply has the
    // same columns as the field list.
    QStringList columns;
    for (const QString& field : member_export_fields())
        columns << (field == member_columns::card_password
                        ? QStringLiteral("CASE WHEN %1 = '' THEN '' ELSE '%2' END AS %1").arg(quoted_name(field), kCardPasswordSet)
                        : quoted_name(field));
    return columns.join(QStringLiteral(", "));
}

// A page of at most 100 of the store's members in row order; only a store with the right.
CommandResult member_export_page(CommandContext& context) {
    // The right is read again for every page, so withdrawing it stops an export at its next page.
    const auto allowed = export_allowed(context.storage, context.account, context.store);
    if (!allowed)
        return CommandResult::refused(kReadFailedMessage);
    if (!*allowed)
        return CommandResult::refused(kNoRight);
    // Built once, on the first permitted call; the text depends on the field list alone, never on
    // the store.
    static const QString columns = export_columns();
    const RowOrderSelect select{columns, quoted_name(table_names::members),
                                QStringLiteral("%1 = ? AND %2 = ?").arg(quoted_name(kAccountField), quoted_name(kStoreField)),
                                {context.account, context.store}};
    return paged_rows(context, select, kPageSize);
}
} // namespace

bool set_export_right(Storage& storage, const QString& account, const QString& store, const QString& right) {
    if (right != kAllowed && right != kRefused)
        return false;
    const TableDefinition& table = system_settings();
    const QList<FieldValue> where{{kAccountField, account}, {kStoreField, store}};
    // The update is tried first: a positive count is success, a negative one a failure, and only
    // 0, no settings row yet, goes on to the insert.
    const int changed = storage.update_rows(table, {{settings_fields::export_right, right}}, where);
    if (changed != 0)
        return changed > 0;
    // Values are placed by field name, so the table's column order may change; the fields not set
    // here stay empty.
    QStringList row(table.fields.size());
    row[table.fields.indexOf(settings_fields::export_right)] = right;
    row[table.fields.indexOf(kAccountField)] = account;
    row[table.fields.indexOf(kStoreField)] = store;
    return storage.insert_row(table, row);
}

void register_member_export_commands(HandlerTable& table) {
    table.insert(command::export_right, export_right);
    table.insert(command::member_export_page, member_export_page);
}
