#pragma once
// The windows one feature opens from another's. The shell opens them, so that no feature folder
// includes another's windows.
#include <QString>

class QWidget;
struct StoreSession;

// 日常账务 from the member checkout.
void open_accounts_window(StoreSession& session, QWidget* parent);
void open_card_freeze_window(StoreSession& session, const QString& card_number, QWidget* parent);
void open_card_type_settings_window(StoreSession& session, QWidget* parent);
void open_recharge_window(StoreSession& session, const QString& card_number, QWidget* parent);
void open_consumption_details_window(StoreSession& session, const QString& card_number, QWidget* parent);
// 商家结算 from the accounts window.
void open_merchant_settlement_window(StoreSession& session, QWidget* parent);
// Every group-buy details window still open is closed (the WeChat window takes its place).
void close_group_buy_details_windows();
