#pragma once
// The receipt of a newly issued member card: its text, the stub copy, the copy file and the print.
#include "printing/receipt_layout.h"

#include <QString>

// What the card issue leaves for the receipt, all texts as the issue window shows them.
struct CardIssueReceipt {
    QString store_name;
    QString card_name;
    QString card_kind;
    QString card_number;
    QString card_price;
    QString customer_name;
    QString mobile;
    QString issue_date;
    QString expiry_date;
    QString time_text;       // current date and time as text
    QString operator_name;   // as the main window shows it
};

// The receipt body, lines ended by "\r\n".
QString card_issue_receipt_text(const CardIssueReceipt& receipt);
// Prints the receipt through the one print step, in the card placement.
// False, with a reason, when the copy file could not be written or the job could not be printed.
bool print_issue_receipt(PrintDevice& device, const CardIssueReceipt& receipt, const ReceiptStore& store,
                         QString* failure = nullptr);
