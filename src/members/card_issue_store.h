#pragma once
// The records of a card issue: the member row, the log line, the day's takings and the payment detail,
// and online the welcome message, as one operation (online one batch, offline one queue entry), with
// the local mirrors written once it was applied.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QString>

// What the card type choice, the new member form and the card issue window hand over.
struct CardIssueInput {
    // Customer values of the new member form, in 会员资料表 order.
    QString card_number;
    QString customer_name;
    QString mobile;
    QString birthday;          // text form of the date box value
    QString reception_staff;
    QString remark;
    QString card_password;     // as typed, empty when none; hashed before any request or row holds it
    // Card type values.
    QString card_name;
    QString card_kind;         // "储值卡" starts with the undiscounted price as its balance
    QString price;             // undiscounted price of the card type
    QString amount;            // price after discount, the sum paid
    QString in_store_discount;
    QString included_items;
    QString months;            // validity in calendar months; empty means 0
    // Card issue window.
    QString payment_method;    // "现金", "刷卡", "支付宝", "微信" or "团购"
    QString photo_file;        // picture taken by the camera; empty when none was taken
    QDate issue_date;          // invalid means today
};

// The dates the records hold, for the receipt.
struct IssuedCard {
    QString issue_date;
    QString expiry_date;
};

namespace card_issues {

// The expiry date text: issue date plus the card type's whole months (term_months: empty counts 0);
// refused for a term that is no whole number of months.
Result<QString> expiry_date(const QDate& issue_date, const QString& months);
// The new card's balance: the undiscounted price for "储值卡", "0" for every other kind.
QString opening_balance(const QString& card_kind, const QString& price);
// Refused without a payment method, offline when the store's local members hold the card number
// (online the server refuses a taken number), and when the day line could not be looked up or the
// operation was not applied; nothing is written then. Online the welcome message goes with the
// records when the store has set one and has messages left for it. The row names the member's photo
// file whether a photo was taken or not.
Result<IssuedCard> record(StoreSession& session, const CardIssueInput& input,
                          const QString& photo_name);

} // namespace card_issues
