#pragma once
// The row of payment buttons the sales windows share (现金, 刷卡, 支付宝, 微信, 团购).
#include <QList>
#include <QString>
#include <functional>

class QBoxLayout;
class QObject;
class QPushButton;

// Adds one button per payment method to the row, in payment method order; a click hands its method
// text to `choose`. The buttons are no default buttons, so Enter never pays.
QList<QPushButton*> add_payment_buttons(QBoxLayout* row, QObject* context,
                                        const std::function<void(const QString&)>& choose);
