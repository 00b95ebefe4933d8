#pragma once
// The receipt of a walk-in sale at the service cashier: its items, then the ticket, voucher and trial
// card sections ("无" when unused) inside the checkout frame.
#include "checkout/cashier_store.h"

QString cashier_receipt_text(const QString& store_name, const CashierSale& sale, const QString& ticket_contents,
                             const QString& time_text, const QString& operator_name);
