#pragma once
// The receipt of a long-term locker rental, printed through the one receipt print step without the
// caption under the QR picture.
#include "printing/receipt_layout.h"

#include <QString>

struct LockerRentalReceipt {
    QString store_name;
    QString number;
    QString renter;
    QString term;
    QString amount;
    QString time_text;     // current date and time as text
    QString operator_name; // as the main window shows it
};

// The receipt body, lines ended by "\r\n".
QString locker_rental_receipt_text(const LockerRentalReceipt& receipt);
// Writes the copy file (stub included with the setting "是"), then prints in one job on the device.
Result<void> print_locker_rental_receipt(PrintDevice& device, const LockerRentalReceipt& receipt,
                                         const ReceiptStore& store);
