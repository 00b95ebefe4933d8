#include "sales/payment_buttons.h"

#include "sales/booking_store.h"

#include <QBoxLayout>
#include <QPushButton>

QList<QPushButton*> add_payment_buttons(QBoxLayout* row, QObject* context,
                                        const std::function<void(const QString&)>& choose) {
    QList<QPushButton*> buttons;
    for (const QString& method : bookings::payment_method_texts()) {
        auto* button = new QPushButton(method);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, context, [choose, method] { choose(method); });
        row->addWidget(button);
        buttons << button;
    }
    return buttons;
}
