#pragma once
// The birthday and expiry reminders: the stored text of each kind goes once to every member whose
// birthday (next birthday) or card expiry is 1 to 7 days after today. The server keeps the numbers
// already reminded per kind and year of the reminded day; a number is recorded only in the operation
// that queues its message, so a short count records nothing and two front desks never remind one
// number twice.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>

inline const QString kReminderConnectFailed = QStringLiteral("服务器连接失败！");

namespace reminders {

// Birthdays first, then expiries. The number of messages queued; offline nothing is sent. A request the
// server refuses ends the run quietly (a kind without texts, a short count); only a server that cannot
// be reached is a failure ("服务器连接失败！").
Result<int> send(StoreSession& session, const QDate& today = QDate::currentDate());

// The day a member is reminded of: the next birthday from today on (month and day of "客户生日"), or
// the expiry date ("到期日期"); invalid when the text holds none.
QDate next_birthday(const QString& birthday_text, const QDate& today);
QDate expiry_day(const QString& expiry_text);
// Selected when the day is 1 to 7 days after today.
bool due(const QDate& day, const QDate& today);

} // namespace reminders
