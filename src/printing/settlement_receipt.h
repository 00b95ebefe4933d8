#pragma once
// The receipt of a merchant settlement, printed through the one receipt print step without the
// caption under the QR picture.
#include "printing/receipt_layout.h"

#include <QString>

struct SettlementReceipt {
    QString store_name;
    QString merchant;
    QString ticket;
    QString amount;
    QString time_text;     // current date and time as text
    QString operator_name; // as the main window shows it
};

// The receipt body, lines ended by "\r\n".
QString settlement_receipt_text(const SettlementReceipt& receipt);
// Writes the copy file (stub included with the setting "是"), then prints in one job on the device.
Result<void> print_settlement_receipt(PrintDevice& device, const SettlementReceipt& receipt, const ReceiptStore& store);
