#pragma once
// The ticket of an online purchase: its thirteen lines and its print in the checkout placement.
#include "core/result.h"
#include "groupbuy/online_purchase_store.h"

class PrintDevice;

// Each line ended by "\r\n".
QString online_ticket_text(const QString& store_name, const OnlinePurchase& purchase, const QString& time_text,
                           const QString& operator_name);

// The ticket (with its stub, by the session's setting) to the copy file and the device.
Result<void> print_online_ticket(PrintDevice& device, const StoreSession& session, const OnlinePurchase& purchase);

// The refund button of the network ticket window, given the selected ticket's verification column:
// false, after telling the operator, for a ticket already verified.
bool ticket_refund_allowed(const QString& verification_text);
