#include "goods/goods_sale_store.h"

#include "checkout/booking_store.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "goods/goods_store.h"

#include <QScopeGuard>

namespace {
const QStringList kCheckoutFields{"商品名称", "商品单价", "商品库存", "条码", "分类", "类目"};
const QString kName = QStringLiteral("商品名称");
const QString kStock = QStringLiteral("商品库存");

CheckoutGoods goods_of(const QStringList& v) { return {v[0], v[1], v[2], v[3], v[4], v[5]}; }

// Offline the local stock must hold every line's quantity.
Result<void> check_local_stock(const StoreSession& session, const QList<CartLine>& lines) {
    for (const CartLine& line : lines) {
        const auto rows = read_local_rows(table_names::goods, {kStock}, store_filter(session, {{kName, line.name}}));
        if (!rows)
            return std::unexpected(rows.error());
        if (rows->isEmpty())
            return failure(QStringLiteral("未找到该商品！"));
        const QString stock = rows->first().first();
        if (text_to_number(line.quantity) - text_to_number(stock) > 0.0000001)
            return failure(QStringLiteral("数量超出库存范围！商品:") + line.name + QStringLiteral(" 库存:") + stock);
    }
    return {};
}
} // namespace

Result<QList<CheckoutGoods>> load_checkout_goods_rows(StoreSession& session) {
    QList<CheckoutGoods> goods;
    if (session.offline) {
        const auto rows = read_local_rows(table_names::goods, kCheckoutFields, store_filter(session));
        if (!rows)
            return std::unexpected(rows.error());
        for (const QStringList& row : *rows)
            goods << goods_of(row);
        return goods;
    }
    const auto reply = query_once(session, command::checkout_goods);
    if (!reply)
        return std::unexpected(reply.error());
    goods.reserve(reply->record_count());
    for (int i = 0; i < reply->record_count(); ++i) {
        QStringList row;
        for (const QString& field : kCheckoutFields)
            row << reply->field_of(i, field);
        goods << goods_of(row);
    }
    return goods;
}

QString sale_content(const QList<CartLine>& lines) {
    QString content;
    for (const CartLine& line : lines)
        content += line.name + QStringLiteral("X") + line.quantity + QStringLiteral("次 共:") + line.amount
                   + QStringLiteral("元 ");
    return content;
}

QString discounted_total(const QList<CartLine>& lines, double discount) {
    double sum = 0;
    for (const CartLine& line : lines)
        sum += text_to_number(line.amount);
    return number_to_text(sum * discount / 10);
}

Result<void> settle_goods_sale(StoreSession& session, const GoodsSale& sale) {
    const auto disconnect = qScopeGuard([&session] {
        if (!session.offline)
            disconnect_server();
    });
    if (!payment_method_from_text(sale.method))
        return failure(QStringLiteral("请选择收银方式！"));
    if (session.offline)
        if (auto stocked = check_local_stock(session, sale.lines); !stocked)
            return stocked;
    WriteOperation operation(session);
    const QString content = sale_content(sale.lines);
    const QString type = QStringLiteral("超市收银/") + sale.method;
    const QString log = QStringLiteral("超市消费 消费内容: ") + content + QStringLiteral(" 折扣:") + sale.discount
                        + QStringLiteral("折");
    add_operation_log(operation, log, log, sale.total, type, LocalLogRow::always, QString(), sale.commission);
    // A member-card payment comes in here: the card's debit and its consumption lines, then a booking
    // without a method (183).
    const Booking booking{.method = payment_method_from_text(sale.method),
                          .amount = sale.total,
                          .date = QDate::currentDate(),
                          .commands = kGoodsTakings,
                          .goods_sale = true};
    if (auto booked = add_booking(operation, booking); !booked)
        return booked;
    const QString offline_flag = session.offline ? QStringLiteral("是") : QString();
    for (const CartLine& line : sale.lines) {
        operation.add(command::sell_goods,
                      {{QStringLiteral("数量"), line.quantity}, {kName, line.name}, {QStringLiteral("离线"), offline_flag}});
        operation.after_commit([&session, line] { lower_local_stock(session, line.name, line.quantity); });
    }
    return operation.commit();
}
