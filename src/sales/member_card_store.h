#pragma once
// A member card as the checkout and the points window read it, its password check, and the checks
// of every debit of a card (a sale, points spent, a payment from the balance). The server makes the
// same checks under the card's row lock (one routine for all its debits); offline the local row is
// checked here, and a card with a password is not debited offline, as the replay could not check it.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QString>
#include <optional>

inline const QString kNoCardMessage = QStringLiteral("未找到卡片信息！");
inline const QString kCardNotNormalMessage = QStringLiteral("卡片状态异常，可能已冻结！");
inline const QString kCardExpiredMessage = QStringLiteral("卡片已过期，请提示客人！");
inline const QString kOfflineDebitRefused = QStringLiteral("断网情况下不支持此操作！");

struct MemberCardInfo {
    QString card_number;
    QString name;
    QString kind;     // 卡类型
    QString balance;  // 卡片余额
    QString points;   // 积分
    QString discount; // 场内折扣
    QString expiry;   // 到期日期
    QString remark;   // 备注
    QString items;    // 包含项目
    QString state;    // 状态
    bool has_password = false;
};

// What a debit takes from a card.
struct CardDebit {
    double balance = 0;     // from 卡片余额
    bool takes = false;     // balance, uses or points are taken
    QDate day;              // the card must not be expired on it; invalid: no expiry check
    QString balance_short;  // the refusal when the balance is short; "%1" stands for the balance
};

namespace member_cards {

// Online checkout_card (the password never leaves the server: only whether there is one), offline the
// local row; nullopt when the store has no such card.
Result<std::optional<MemberCardInfo>> load(StoreSession& session, const QString& card_number);

// Whether the typed password is the card's: online check_card_password, whose match allows one debit of
// the card within two minutes (the typed text goes as hex of its UTF-8 and is kept nowhere); offline the
// local row's hash. The server refuses with its own text after too many wrong passwords.
Result<bool> verify_password(StoreSession& session, const QString& card_number, const QString& typed);
// Offline, before a debit is queued: the local row of the card checked as the server checks it
// (there, "正常", not expired, no password when something is taken, the balance covering the debit).
// The card's local row, or the refusal.
Result<MemberCardInfo> check_local_debit(const StoreSession& session, const QString& card_number, const CardDebit& debit);

} // namespace member_cards
