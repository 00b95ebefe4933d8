/*
 * Writes a card's consumption line in two separate steps. add puts two commands into the caller's
 * operation, and append_local writes the local row. add registers no hook for the local row, so
 * the caller has to call append_local itself once the operation went through.
 */
#include "sales/consumption_line_store.h"

#include "data/local_rows.h"

namespace consumption_lines {

void add(WriteOperation& operation, const ConsumptionLine& line) {
    const StoreSession& session = operation.session();
    namespace c = consumption_columns;
    const NamedFields fields{{c::card_number, line.card_number},
                             {c::time, line.day},
                             {c::item, line.content},
                             {QStringLiteral("消费说明"), line.amount},
                             {c::items_left, line.left_items},
                             {c::balance, line.balance},
                             {c::points_added, line.points},
                             {c::operator_name, session.operator_name}};
    // Both commands carry the same fields, but member_consumption also needs 明细表, the name of the
    // detail table put together from account, store and table name in that order. The copy is sent
    // without it.
    NamedFields keyed = fields;
    keyed.insert(QStringLiteral("明细表"), session.account + session.store + table_names::member_consumption);
    operation.add(command::member_consumption, keyed);
    operation.add(command::member_consumption_copy, fields);
}

// The amount, sent under 消费说明 in the commands, is stored here under the amount column. The result
// is dropped, so a failed local append does not reach the caller.
void append_local(const StoreSession& session, const ConsumptionLine& line) {
    (void)append_local_row(table_names::member_consumption,
                           new_store_row(session, table_names::member_consumption,
                                         {{consumption_columns::card_number, line.card_number},
                                          {consumption_columns::time, line.day},
                                          {consumption_columns::item, line.content},
                                          {consumption_columns::amount, line.amount},
                                          {consumption_columns::items_left, line.left_items},
                                          {consumption_columns::balance, line.balance},
                                          {consumption_columns::points_added, line.points},
                                          {consumption_columns::operator_name, session.operator_name}}));
}

} // namespace consumption_lines
