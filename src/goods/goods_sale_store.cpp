#include "goods/goods_sale_store.h"

#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "goods/goods_store.h"
#include "sales/booking_store.h"
#include "sales/card_payment_store.h"
#include "sales/consumption_line_store.h"

namespace {
const QStringList kCheckoutFields{goods_columns::name,     goods_columns::price, goods_columns::stock,
                                  goods_columns::bar_code, goods_columns::kind,  goods_columns::category};

CheckoutGoods goods_of(const QStringList& v) { return {v[0], v[1], v[2], v[3], v[4], v[5]}; }

// Offline the local stock must hold every line's quantity.
Result<void> check_local_stock(const StoreSession& session, const QList<CartLine>& lines) {
    for (const CartLine& line : lines) {
        const auto rows = read_local_rows(table_names::goods, {goods_columns::stock},
                                          store_filter(session, {{goods_columns::name, line.name}}));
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

// The card's part of a member sale: its consumption lines with the balance it was read with less the
// total, then the payment, which the server checks under the card's row lock.
Result<void> add_card_part(WriteOperation& operation, const GoodsSale& sale, const QString& content) {
    const MemberCardInfo& card = *sale.card;
    const QString day = date_text(QDate::currentDate());
    const QString left = number_to_text(text_to_number(card.balance) - text_to_number(sale.total));
    consumption_lines::add(operation, {card.card_number, day, QStringLiteral("超市消费:") + content, sale.total, QString(),
                                       left, sale.total});
    if (auto paid = card_payments::add(operation, card.card_number, sale.total); !paid)
        return paid;
    StoreSession& session = operation.session();
    operation.after_commit([&session, card, day, content, left, total = sale.total] {
        consumption_lines::append_local(session, {card.card_number, day, QStringLiteral("超市消费-") + content, total,
                                                  QString(), left, total});
    });
    return {};
}

QString sale_log(const GoodsSale& sale, const QString& content) {
    const QString discount = QStringLiteral(" 折扣:") + sale.discount + QStringLiteral("折");
    if (sale.card)
        return QStringLiteral("会员卡超市消费:消费卡号:") + sale.card->card_number + QStringLiteral(" 消费内容:") + content
               + discount;
    return QStringLiteral("超市消费 消费内容: ") + content + discount;
}
} // namespace

namespace goods_sale {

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
    const auto reply = request_record_set(session, command::checkout_goods);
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

QString content(const QList<CartLine>& lines) {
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
    return cent_text(sum * discount / 10);
}

} // namespace goods_sale

namespace {
Result<QString> settle_goods_sale_on_road(StoreSession& session, const GoodsSale& sale) {
    if (!sale.card && !bookings::payment_method_from_text(sale.method))
        return failure(QStringLiteral("请选择收银方式！"));
    if (session.offline)
        if (auto stocked = check_local_stock(session, sale.lines); !stocked)
            return std::unexpected(stocked.error());
    WriteOperation operation(session);
    if (auto recorded = group_buys::add_code(operation, sale.card ? std::nullopt : sale.group_buy); !recorded)
        return std::unexpected(recorded.error());
    const QString content = goods_sale::content(sale.lines);
    if (sale.card)
        if (auto carded = add_card_part(operation, sale, content); !carded)
            return std::unexpected(carded.error());
    const QString log = sale_log(sale, content);
    add_operation_log(operation, log, log, sale.total, QStringLiteral("超市收银/") + sale.method, LocalLogRow::always,
                      QString(), sale.commission);
    // A card payment books no method's takings: member_goods_takings raises 商品销售 alone.
    const Booking booking{.method = sale.card ? std::nullopt : bookings::payment_method_from_text(sale.method),
                          .amount = sale.total,
                          .date = QDate::currentDate(),
                          .commands = kGoodsTakings,
                          .goods_sale = true};
    if (auto booked = bookings::add(operation, booking); !booked)
        return std::unexpected(booked.error());
    const QString offline_flag = session.offline ? QStringLiteral("是") : QString();
    for (const CartLine& line : sale.lines) {
        operation.add(command::sell_goods, {{QStringLiteral("数量"), line.quantity},
                                            {goods_columns::name, line.name},
                                            {QStringLiteral("离线"), offline_flag}});
        operation.after_commit([&session, line] { goods::lower_local_stock(session, line.name, line.quantity); });
    }
    if (sale.card && !session.offline)
        operation.add(command::card_balance, {{member_columns::card_number, sale.card->card_number}});
    if (auto applied = operation.commit(); !applied)
        return std::unexpected(applied.error());
    if (!sale.card)
        return QString();
    if (!session.offline)
        return operation.last_reply().field_of(0, member_columns::balance);
    const auto balance = card_payments::balance(session, sale.card->card_number);
    return balance && *balance ? **balance : QString();
}
} // namespace

namespace goods_sale {

Result<QString> settle(StoreSession& session, const GoodsSale& sale) {
    return run_with_offline_fallback(session, [&] { return settle_goods_sale_on_road(session, sale); });
}

} // namespace goods_sale
