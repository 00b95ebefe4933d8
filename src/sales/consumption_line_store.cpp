#include "sales/consumption_line_store.h"

#include "data/local_rows.h"

namespace {
const QString kCardNumber = QStringLiteral("卡号");
const QString kBalance = QStringLiteral("卡片余额");
} // namespace

namespace consumption_lines {

void add(WriteOperation& operation, const ConsumptionLine& line) {
    const StoreSession& session = operation.session();
    const NamedFields fields{{kCardNumber, line.card_number}, {QStringLiteral("时间"), line.day},
                             {QStringLiteral("消费项目"), line.content}, {QStringLiteral("消费说明"), line.amount},
                             {QStringLiteral("剩余项目"), line.left_items}, {kBalance, line.balance},
                             {QStringLiteral("增加积分"), line.points}, {QStringLiteral("操作员"), session.operator_name}};
    NamedFields keyed = fields;
    keyed.insert(QStringLiteral("明细表"), session.account + session.store + table_names::member_consumption);
    operation.add(command::member_consumption, keyed);
    operation.add(command::member_consumption_copy, fields);
}

void append_local(const StoreSession& session, const ConsumptionLine& line) {
    (void)append_local_row(table_names::member_consumption,
                           new_store_row(session, table_names::member_consumption,
                                         {{kCardNumber, line.card_number}, {QStringLiteral("时间"), line.day},
                                          {QStringLiteral("消费项目"), line.content}, {QStringLiteral("消费金额"), line.amount},
                                          {QStringLiteral("剩余项目"), line.left_items}, {kBalance, line.balance},
                                          {QStringLiteral("增加积分"), line.points},
                                          {QStringLiteral("操作员"), session.operator_name}}));
}

} // namespace consumption_lines
