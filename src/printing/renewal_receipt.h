#pragma once
// The receipt of a card renewal or recharge: its text (the card issue receipt's frame with the
// renewal's or the recharge's lines), printed through the card receipts' print step.
#include "printing/receipt_layout.h"

#include <QString>

struct RenewalReceipt {
    QString store_name;
    QString card_number;
    QString amount;          // as typed in the renewal window
    QString balance;         // the card's balance after the renewal
    QString expiry_date;     // the card's expiry after the renewal
    QString time_text;       // current date and time as text
    QString operator_name;   // as the main window shows it
    QString action = QStringLiteral("续费"); // or "充值": the card number's and amount's labels
};

// The receipt body, lines ended by "\r\n".
QString renewal_receipt_text(const RenewalReceipt& receipt);
// Writes the copy file, then prints the receipt (stub included) in one job on the device.
bool print_renewal_receipt(PrintDevice& device, const RenewalReceipt& receipt, const ReceiptStore& store,
                           QString* failure = nullptr);
