// Group-buy codes (团购明细表): a code recorded once per store, and the details window's queries.
#include "core/date_text.h"
#include "core/group_buy_rules.h"
#include "core/text_helpers.h"
#include "server/modules/modules.h"
#include "server/schema.h"

namespace {
const QStringList kRowFields{group_buy_columns::time, group_buy_columns::code, group_buy_columns::amount,
                             group_buy_columns::platform};

const TableDefinition& codes() { return shop_table(table_names::group_buy); }

// The unique index keeps one row of a code per store, so of two desks saving one code at once the
// second insert fails on it.
CommandResult add_group_buy_code(CommandContext& context) {
    const auto code = checked_group_buy_code(context.field(group_buy_columns::code),
                                             context.field(group_buy_columns::platform),
                                             context.field(group_buy_columns::amount));
    if (!code)
        return CommandResult::refused(code.error().message);
    const auto same =
        context.storage.select_rows(codes(), {group_buy_columns::code},
                                    QList<FieldValue>{{group_buy_columns::code, *code}} + store_of(context));
    if (!same)
        return CommandResult::refused(kReadFailedMessage);
    if (same->record_count() > 0)
        return CommandResult::refused(kGroupBuyCodeUsedMessage);
    const QList<FieldValue> row{{group_buy_columns::time, context.field(group_buy_columns::time)},
                                {group_buy_columns::code, *code},
                                {group_buy_columns::amount, context.field(group_buy_columns::amount)},
                                {group_buy_columns::platform, context.field(group_buy_columns::platform)}};
    if (!insert_store_row(context, codes(), row))
        return CommandResult::refused(unique_violation(context.storage.last_error()) ? kGroupBuyCodeUsedMessage
                                                                                    : kWriteFailedMessage);
    return {};
}

// The store's rows of a day: a range over the index on (授权账号, 授权门店, 时间).
CommandResult day_codes(CommandContext& context) {
    const QString day = context.field(QStringLiteral("日期"));
    return store_rows_of_day(context, table_names::group_buy, kRowFields, group_buy_columns::time, day);
}

// A date range (group_buy_range), one platform over a range (group_buy_platform), one code over all days
// (group_buy_search): the store's rows kept by the same rule as the front desk's offline list, in row
// order.
CommandResult filtered_codes(CommandContext& context) {
    GroupBuyFilter filter{date_from_text(context.field(QStringLiteral("起始日期"))),
                          date_from_text(context.field(QStringLiteral("结束日期"))),
                          context.field(group_buy_columns::platform), context.field(group_buy_columns::code)};
    if (context.entry.number == command::group_buy_search && filter.code.trimmed().isEmpty())
        return CommandResult::refused(QStringLiteral("请输入团购码！"));
    const auto rows = context.storage.select_rows(codes(), kRowFields, store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QList<QStringList> kept;
    for (const QStringList& row : rows->rows())
        if (group_buy_row_matches(filter, row[0], row[1], row[3]))
            kept << row;
    return CommandResult::rows(RecordSet(kRowFields, kept));
}
} // namespace

void register_group_buy_commands(HandlerTable& table) {
    table.insert(command::add_group_buy_code, add_group_buy_code);
    table.insert(command::group_buy_day, day_codes);
    table.insert(command::group_buy_range, filtered_codes);
    table.insert(command::group_buy_platform, filtered_codes);
    table.insert(command::group_buy_search, filtered_codes);
}
