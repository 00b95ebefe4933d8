#pragma once
// The one rule of a card renewal, applied by the store server to the card it holds and, offline, by
// the front desk to its local copy: the expiry moves on by the card type's whole months, the card's
// items get the card type's counts, and a stored-value card gets the amount paid on its balance.
#include <QDate>
#include <QString>

inline const QString kStoredValueCard = QStringLiteral("储值卡");
inline const QString kPeriodCard = QStringLiteral("年限卡");

// The card fields a renewal reads and writes (会员资料表).
struct RenewedFields {
    QString expiry;   // 到期日期
    QString items;    // 包含项目
    QString balance;  // 卡片余额
    bool operator==(const RenewedFields&) const = default;
};

// The expiry plus the whole months of the term (12.9 adds 12; a term that is no number adds none),
// counted from `today` when the expiry is empty or no date; a passed expiry is extended from itself.
QString renewed_expiry(const QString& expiry, const QString& months, const QDate& today);
// The card's items with, for each item of the card type, its count added to the first card item of
// the same name; an item the card lacks is not added. Counts are read as numbers; an unlimited count
// on either side gives the unlimited count.
QString merged_items(const QString& card_items, const QString& type_items);

// Price × discount ÷ 10 in the shortest decimal form (1000 at 8.5 is 850).
QString discounted_price(const QString& price, const QString& discount);

// The card after the renewal: `card_kind` is the card's own 卡类型, the months and items the card type's,
// the amount the price paid.
RenewedFields renewed_card(const RenewedFields& card, const QString& card_kind, const QString& type_months,
                           const QString& type_items, const QString& amount, const QDate& today);
