#pragma once
// The store's lockers (储物柜管理表): the grid, the long-term list, the counters and every change, each
// locker known by its 柜子编号. Online the server checks the state of a change again under a lock;
// offline the local row's state is checked. The local rows follow once a change was applied or queued.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QList>
#include <QString>

inline const QString kLockerFree = QStringLiteral("空闲");
inline const QString kLockerUsed = QStringLiteral("已使用");
inline const QString kLockerDamaged = QStringLiteral("损坏");
inline const QString kNoLockerChosen = QStringLiteral("请选创建柜子");
inline constexpr int kMaxLockerCount = 1000;

struct Locker {
    QString number;    // 柜子编号
    QString rent_date; // 租赁日期
    QString renter;    // 租赁人
    QString term;      // 租赁期限, days
    QString rent;      // 收取租金
    QString state;     // 柜子状态
};

struct LockerCounts {
    int all = 0, used = 0, free = 0, damaged = 0;
};

enum class LockerChange { rent_short, damage_short, damage_long, take_back_short, take_back_long };

struct LongTermRental {
    QString number;    // 柜子编号
    QString rent_date; // the date text the window was opened with
    QString renter;
    QString term;      // whole days, at least 1
    QString amount;    // 0 or more
    QString method;    // "现金", "刷卡", "支付宝", "微信" or "团购"
};

namespace lockers {

// The store's lockers with all their fields, in the order of their numbers: online the list's command
// (long_term_lockers), offline this store's local rows. The grid, the long-term list and the counters all
// show them.
Result<QList<Locker>> list(StoreSession& session);
// Counted from the lockers; a state other than the three counts in all only.
LockerCounts counts(const QList<Locker>& lockers);

// Whether a long-term rental ends within 7 days of today (or has ended): the rent date and the renter
// set, the end the rent date plus the term in whole days.
bool rental_ends_soon(const Locker& locker, const QDate& today);

// The message that refuses the change for a locker in that state; empty when it may go on.
QString change_refusal(LockerChange change, const QString& state);
// One change of locker `number` and its log line ("word:n" on the server, "word-n" locally).
Result<void> change(StoreSession& session, LockerChange change, const QString& number);

// The store's lockers replaced by 1 … count, all free, on both sides (online only; the manager
// password approved it just before); other stores' rows stay.
Result<void> create(StoreSession& session, int count);
// Deletes locker `number` on both sides (the manager password approved it just before).
Result<void> remove(StoreSession& session, const QString& number);

// The rental on locker `number` (free only, checked on the server, offline on the local row), its log
// line, the day's takings of the method and, for Alipay and WeChat, the detail line: one operation.
Result<void> rent_long_term(StoreSession& session, const LongTermRental& rental);

} // namespace lockers
