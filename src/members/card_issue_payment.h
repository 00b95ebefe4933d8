#pragma once
// The card issue's payment and records: the member row, the log line, the day's takings, the payment
// detail, the welcome message, the photo and the receipt, online and offline, as one operation.
#include <QDate>
#include <QString>
#include <optional>

// What the new member form and the card type choice hand over, as the windows show them.
struct CardIssueInput {
    // Customer values of the new member form, in 会员资料表 order.
    QString card_number;
    QString customer_name;
    QString mobile;
    QString birthday;          // text form of the date box value
    QString reception_staff;
    QString remark;
    QString card_password;     // as typed, empty when none; hashed before it leaves this function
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

struct CardIssueOutcome {
    bool success = false;
    QString message;           // the last message shown to the operator
    QString photo_error;       // set when a taken photo could not be saved or uploaded
    QString receipt_error;     // set when the receipt could not be printed
};

// "卡号重复，请重新输入"
extern const QString kDuplicateCardMessage;
// "会员办理成功！"
extern const QString kCardIssuedMessage;

// The expiry date text: issue date plus the months (a text that is no number counts 0).
QString card_expiry_date(const QDate& issue_date, const QString& months);
// The new card's balance: the undiscounted price for "储值卡", "0" for every other kind.
QString card_opening_balance(const QString& card_kind, const QString& price);
// Whether the store's local 会员资料表 holds the card number; nullopt (the reason shown) when the
// table cannot be opened.
std::optional<bool> local_card_number_taken(const QString& card_number);
// The photo file name: account + store + card number + ".jpg"; empty when it would hold a path
// separator, "..", or a control character.
QString member_photo_name(const QString& account, const QString& store, const QString& card_number);
// The photo's name on the photo server: the Base64 text of the GBK bytes of account + store + card number,
// in the file-name-safe alphabet ("-" and "_" for "+" and "/"), + ".jpg"; empty when the local name is.
QString member_photo_remote_name(const QString& account, const QString& store, const QString& card_number);

// Runs the confirm of the card issue window: checks, writes every record of the issue in one
// operation (online to the server with local mirrors, offline to the local tables and the queue),
// then sends the welcome message, saves and uploads the photo and prints the receipt. Messages go
// through show_message. True when the card was issued and "会员办理成功！" shown.
bool issue_member_card(const CardIssueInput& input, CardIssueOutcome* outcome = nullptr);
