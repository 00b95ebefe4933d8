#pragma once
// The member-care lists: the store's active members whose birthday comes within the next days, and the cards
// that have not expired with their balances. The birthday list reads the server in pages (birthday_page) or,
// offline, the local 会员资料表; the card list needs the server (maintenance_page).
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

using CareRows = QList<QStringList>;

namespace member_care {

// The whole days from today to the member's next birthday: this year's when it lies after today, else
// next year's; 29 February counts as 28 February in other years. Today's birthday gives 365 or 366.
// nullopt for a birthday text ("1990年5月3日") whose month and day are no date.
std::optional<int> days_to_next_birthday(const QString& birthday, const QDate& today);

// The members of state 正常 whose next birthday lies 1 to `interval` days ahead, each row 卡号, 卡类型,
// 客户姓名, the birthday up to its "日", 客户手机号 and the days ("3"), handed to `page` a page at a time.
Result<void> list_birthdays(StoreSession& session, double interval, const QDate& today,
                            const std::function<void(const CareRows&)>& page);

// The cards whose 到期日期 is not before today (a card expiring today is kept), each row 卡号, 客户姓名,
// 客户手机号, 卡类型, 到期日期, 状态, 卡片余额, handed to `page` a page at a time. Online only.
Result<void> list_unexpired_cards(StoreSession& session, const QDate& today,
                                  const std::function<void(const CareRows&)>& page);

} // namespace member_care
