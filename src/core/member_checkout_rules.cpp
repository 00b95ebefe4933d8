#include "core/member_checkout_rules.h"

#include "core/field_rules.h"

namespace {
constexpr double kTolerance = 0.0000001;
} // namespace

double row_amount(const ItemRow& row, const QString& card_kind, double discount) {
    if (row.included) {
        const double beyond = row.quantity - row.remaining;
        return beyond > kTolerance ? cent_amount(beyond * row.price * discount / 10) : 0;
    }
    if (card_kind == QStringLiteral("储值卡"))
        return cent_amount(row.quantity * row.price * discount / 10);
    return cent_amount(row.quantity * row.price);
}

void change_row_amount(PaymentSplit& split, double old_amount, double new_amount) {
    split.cash_due += new_amount - old_amount;
    if (split.cash_due - split.balance_shown >= -kTolerance) {
        split.balance_part += split.balance_shown;
        split.cash_due -= split.balance_shown;
        split.balance_shown = 0;
        split.total = split.balance_part + split.cash_due;
    } else if (split.balance_part + split.cash_due >= -kTolerance) {
        split.balance_part += split.cash_due;
        split.balance_shown -= split.cash_due;
        split.cash_due = 0;
        split.total = split.balance_part;
    }
}

QString taken_uses_text(const QList<ItemUse>& uses) {
    QString text;
    for (const ItemUse& use : uses)
        if (use.taken() > 0)
            text += use.name + QStringLiteral(":") + QString::number(use.taken()) + QStringLiteral("&丨");
    return text;
}

QString left_items_text(const QList<ItemUse>& uses) {
    QString text;
    for (const ItemUse& use : uses)
        text += use.name + QStringLiteral(":") + QString::number(use.left()) + QStringLiteral("&丨");
    return text;
}

bool no_uses_left(const QList<ItemUse>& uses) {
    int sum = 0;
    for (const ItemUse& use : uses)
        sum += use.left();
    return sum <= 0;
}

QString sale_item_line(const QString& name, const QString& count, const QString& amount, const QString& ending) {
    return name + QStringLiteral("  X ") + count + QStringLiteral("次  ") + amount + QStringLiteral("元") + ending;
}

QString sale_amount_text(const QString& balance_part, const QString& cash_due, const QString& total) {
    return QStringLiteral("本次余额消费:    ") + balance_part + QStringLiteral("元  本次现金消费:    ") + cash_due
        + QStringLiteral("元  总消费:") + total + QStringLiteral("元");
}

QString consumption_message(const QString& signature, const QString& amount, const QString& items,
                            const QString& balance, const QString& date) {
    return QStringLiteral("【") + signature + QStringLiteral("】您本次消费:") + amount + QStringLiteral(" 卡内剩余项目:")
        + items + QStringLiteral(" 卡内余额:") + balance + QStringLiteral(" 消费日期:") + date + QStringLiteral("退订回复TD");
}
