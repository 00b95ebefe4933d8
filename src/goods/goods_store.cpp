#include "goods/goods_store.h"

#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

#include <cmath>

namespace {
const QStringList kRecordFields{goods_columns::kind,     goods_columns::category, goods_columns::bar_code,
                                goods_columns::location, goods_columns::name,     goods_columns::price,
                                goods_columns::stock,    goods_columns::remark,   goods_columns::shelf_life};
const QString kSettingsLog = QStringLiteral("系统设置");

NamedFields record_fields(const GoodsRecord& record) {
    NamedFields fields;
    const QStringList values = record.values();
    for (int i = 0; i < kRecordFields.size(); ++i)
        fields.insert(kRecordFields[i], values[i]);
    return fields;
}

QList<FieldValue> record_values(const GoodsRecord& record) {
    QList<FieldValue> values;
    const QStringList texts = record.values();
    for (int i = 0; i < kRecordFields.size(); ++i)
        values << FieldValue{kRecordFields[i], texts[i]};
    return values;
}

QString log_text(const QString& action, const GoodsRecord& record) {
    return action + record.name + QStringLiteral(" 商品单价:") + record.price + QStringLiteral(" 库存:") + record.stock;
}

// Whether the first row of the query's reply names a goods.
Result<bool> goods_found(StoreSession& session, int command, const NamedFields& values) {
    const auto reply = request_record_set(session, command, values);
    if (!reply)
        return std::unexpected(reply.error());
    return !reply->field_of(0, goods_columns::name).isEmpty();
}
} // namespace

QStringList GoodsRecord::values() const {
    return {kind, category, bar_code, place, name, price, stock, remark, shelf_life};
}

GoodsRecord GoodsRecord::from_values(const QStringList& v) {
    return {v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5), v.value(6), v.value(7), v.value(8)};
}

GoodsRecord GoodsRecord::as_kind() const {
    GoodsRecord record = *this;
    if (kind == kGoodsWithBarCode)
        record.category.clear();
    else
        record.bar_code.clear();
    return record;
}

namespace goods {

Result<QStringList> categories(StoreSession& session) {
    const auto reply = request_record_set(session, command::goods_categories);
    if (!reply)
        return std::unexpected(reply.error());
    QStringList categories;
    for (int i = 0; i < reply->record_count(); ++i) {
        const QString category = reply->field_of(i, goods_columns::category);
        if (!category.isEmpty() && !categories.contains(category))
            categories << category;
    }
    return categories;
}

Result<QList<GoodsRecord>> list(StoreSession& session) {
    const auto reply = request_record_set(session, command::goods_list);
    if (!reply)
        return std::unexpected(reply.error());
    QList<GoodsRecord> list;
    for (int i = 0; i < reply->record_count(); ++i) {
        QStringList values;
        for (const QString& field : kRecordFields)
            values << reply->field_of(i, field);
        list << GoodsRecord::from_values(values);
    }
    return list;
}

Result<void> enter_record(StoreSession& session, const GoodsRecord& entered) {
    const GoodsRecord record = entered.as_kind();
    const auto name_taken =
        goods_found(session, command::goods_by_name, {{goods_columns::name, record.name}});
    if (!name_taken)
        return std::unexpected(name_taken.error());
    if (*name_taken)
        return failure(QStringLiteral("商品名称重复！请修改！"));
    if (record.kind == kGoodsWithBarCode) {
        const auto code_taken =
            goods_found(session, command::goods_by_bar_code, {{goods_columns::bar_code, record.bar_code}});
        if (!code_taken)
            return std::unexpected(code_taken.error());
        if (*code_taken)
            return failure(QStringLiteral("商品条码重复！请修改！"));
    }
    WriteOperation operation(session);
    operation.add(command::add_goods, record_fields(record));
    add_operation_log(operation, log_text(QStringLiteral("增加商品:"), record), log_text(QStringLiteral("增加商品-"), record),
                      QStringLiteral("0"), kSettingsLog, LocalLogRow::always);
    const QStringList row = new_store_row(session, table_names::goods, record_values(record));
    operation.after_commit([row] { (void)append_local_row(table_names::goods, row); });
    return operation.commit();
}

Result<void> change_record(StoreSession& session, const QString& old_name, const QString& old_stock,
                           const GoodsRecord& changed) {
    const GoodsRecord record = changed.as_kind();
    NamedFields fields = record_fields(record);
    fields.insert(QStringLiteral("原商品名称"), old_name);
    fields.insert(QStringLiteral("原商品库存"), old_stock);
    WriteOperation operation(session);
    operation.add(command::change_goods, fields);
    const QString text = log_text(QStringLiteral("修改商品:"), record);
    add_operation_log(operation, text, text, QStringLiteral("0"), kSettingsLog, LocalLogRow::always);
    operation.after_commit([&session, old_name, record] {
        (void)modify_local_rows(table_names::goods, store_filter(session, {{goods_columns::name, old_name}}),
                                record_values(record));
    });
    return operation.commit();
}

QString outbound_refusal(const OutboundLine& line) {
    const auto quantity = number_from_text(line.quantity);
    if (!quantity || *quantity < 1 || std::floor(*quantity) != *quantity || line.quantity.contains(u'.'))
        return QStringLiteral("出库数量必须是不小于1的整数！");
    if (*quantity - text_to_number(line.stock_before) > 0.0000001)
        return QStringLiteral("数量超出库存范围！商品:") + line.name + QStringLiteral(" 库存:") + line.stock_before;
    return {};
}

Result<void> take_out(StoreSession& session, const QList<OutboundLine>& lines) {
    WriteOperation operation(session);
    for (const OutboundLine& line : lines) {
        if (const QString refused = outbound_refusal(line); !refused.isEmpty())
            return failure(refused);
        operation.add(command::goods_outbound,
                      {{goods_columns::name, line.name}, {QStringLiteral("数量"), line.quantity}});
        operation.after_commit([&session, line] { lower_local_stock(session, line.name, line.quantity); });
    }
    add_operation_log(operation, QStringLiteral("商品批量出库"), QStringLiteral("商品批量出库"), QStringLiteral("0"),
                      kSettingsLog, LocalLogRow::always);
    return operation.commit();
}

void lower_local_stock(const StoreSession& session, const QString& name, const QString& quantity) {
    const QList<FieldValue> goods = store_filter(session, {{goods_columns::name, name}});
    const auto rows = read_local_rows(table_names::goods, {goods_columns::stock}, goods);
    if (!rows || rows->isEmpty())
        return;
    const QString left = number_to_text(text_to_number(rows->first().first()) - text_to_number(quantity));
    (void)modify_local_rows(table_names::goods, goods, {{goods_columns::stock, left}});
}

} // namespace goods
