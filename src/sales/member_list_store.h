#pragma once
// The store's member cards as the member management window lists them: every card page by page, the
// cards a search text finds, and the maintenance list with balances. Online the server answers;
// offline the local 会员资料表, only rows of this store.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>

// A row's cells: 卡号, 客户姓名, 客户手机号, 卡类型, 到期日期, 状态, and 卡片余额 in the maintenance list.
using MemberRows = QList<QStringList>;
inline constexpr int kExpiryCell = 4;

inline const QString kMemberSearchPlaceholder = QStringLiteral("卡号/姓名");

enum class CardPeriod { none, valid, expired };

enum class MemberList { cards, maintenance };

namespace member_lists {

// Valid: the expiry is not before today; expired: not after it. An expiry that is no date is before
// every day. A card that expires today is both.
bool card_in_period(const QString& expiry, const QDate& today, CardPeriod period);

// The pages of a paged command (member_page, maintenance_page, birthday_page; its offset field 偏移), the
// given fields of each row, handed to `page` one by one until the server names no next page. Online
// only.
Result<void> read_pages(StoreSession& session, int command, const QStringList& fields,
                        const std::function<void(const MemberRows&)>& page);
// Every card of the store: online the pages of member_page (or maintenance_page with the balance) handed
// to `page` one by one; offline all local rows as one page (the maintenance list is refused there).
Result<void> list(StoreSession& session, MemberList list, const std::function<void(const MemberRows&)>& page);
// The cards whose number begins with the text or whose name or mobile holds it, at most a page (online
// member_search, offline the local rows).
Result<MemberRows> search(StoreSession& session, const QString& text);
// The maintenance search: the exact search (maintenance_search), or when it finds nothing the cards
// whose number begins with the text or whose name or mobile holds it, at most a page
// (maintenance_prefix_search). Online only.
Result<MemberRows> search_maintenance(StoreSession& session, const QString& text);

} // namespace member_lists
