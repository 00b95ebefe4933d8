#include "app/window_openers.h"

#include "groupbuy/group_buy_details_window.h"
#include "members/card_freeze_window.h"
#include "members/card_type_settings_window.h"
#include "members/recharge_window.h"
#include "reports/accounts_window.h"
#include "reports/consumption_detail_window.h"
#include "staff/settlement_payment_window.h"

#include <QApplication>

void open_accounts_window(StoreSession& session, QWidget* parent) { AccountsWindow(session, parent).exec(); }

void open_card_freeze_window(StoreSession& session, const QString& card_number, QWidget* parent) {
    open_card_freeze_for_card(session, card_number, parent);
}

void open_card_type_settings_window(StoreSession& session, QWidget* parent) { open_card_type_settings(session, parent); }

void open_recharge_window(StoreSession& session, const QString& card_number, QWidget* parent) {
    RechargeWindow(session, card_number, parent).exec();
}

void open_consumption_details_window(StoreSession& session, const QString& card_number, QWidget* parent) {
    open_consumption_details(session, card_number, parent);
}

void open_merchant_settlement_window(StoreSession& session, QWidget* parent) {
    open_settlement_payment_window(session, parent);
}

void close_group_buy_details_windows() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* details = qobject_cast<GroupBuyDetailsWindow*>(widget))
            details->close();
}
