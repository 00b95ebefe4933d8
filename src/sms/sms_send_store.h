#pragma once
// Sending text messages through the store server: the store's count and price, the trial message to
// the operator's own phone, the members' mobile numbers, a number file, and the mass sending under the
// manager password. The server charges every message against the count; these calls only ask.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <QStringList>

struct SmsBalance {
    double quota = 0; // 短信条数
    QString price;    // 短信群发价格
};
enum class BalanceRead { on_opening, reload }; // sms_balance_on_open or sms_balance

// Valid mobile numbers in the order found, and how many others were left out.
struct MobileNumbers {
    QStringList numbers;
    int invalid = 0;
    int pages = 0; // requests of member_mobile_page it took
};

struct MassSending {
    QString full_text; // what every number receives
    QString content;   // for the log line
    QStringList numbers;
    int total = 0; // messages of the whole sending
};

namespace sms {

Result<SmsBalance> balance(StoreSession& session, BalanceRead read = BalanceRead::reload);

// One message of the full text to one mobile number (send_trial_message).
Result<void> send_trial(StoreSession& session, const QString& full_text, const QString& mobile);

// Every member of the store, a page at a time (member_mobile_page); window events run between the pages.
Result<MobileNumbers> member_mobile_numbers(StoreSession& session);
// A text file of numbers, one a line (LF or CRLF); empty lines are skipped.
Result<MobileNumbers> read_number_file(const QString& path);

// The manager password checked again, then the sending and its log line as one operation: nothing is
// sent or charged when the server refuses either.
Result<void> send_mass(StoreSession& session, const QString& manager_password, const MassSending& sending);

} // namespace sms
