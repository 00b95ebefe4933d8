// The renewal rule (expiry, items, balance), the included-items texts and the discounted price.
#include "core/card_renewal.h"
#include "core/date_text.h"
#include "core/included_items.h"

#include <gtest/gtest.h>

namespace {
const QDate kToday(2026, 3, 15);
}

TEST(IncludedItems, ParsedAndWrittenBack) {
    const QString text = QStringLiteral("洗浴:10&丨搓背:0&丨");
    const QList<IncludedItem> items{{"洗浴", "10"}, {"搓背", "0"}};
    EXPECT_EQ(parse_included_items(text), items);
    EXPECT_EQ(included_items_text(items), text);
    EXPECT_TRUE(parse_included_items(QString()).isEmpty());
    // Missing marks leave their part empty.
    EXPECT_EQ(parse_included_items(QStringLiteral("洗车&丨")), (QList<IncludedItem>{{"", ""}}));
}

TEST(CardRenewal, ItemsMerge) {
    struct Case {
        const char* card;
        const char* type;
        const char* merged;
    };
    const Case cases[] = {
        // Every item the card holds gets the type's count, in the card's order.
        {"A:3&丨B:0&丨", "B:5&丨A:10&丨", "A:13&丨B:5&丨"},
        // A type item the card lacks is not added.
        {"A:3&丨", "A:1&丨C:7&丨", "A:4&丨"},
        // Two rows of one name: only the first gets the count.
        {"A:1&丨A:1&丨", "A:2&丨", "A:3&丨A:1&丨"},
        // Unlimited stays unlimited, also after uses were taken off it.
        {"A:9999&丨", "A:9999&丨", "A:9999&丨"},
        {"A:9990&丨B:2&丨", "A:9999&丨B:3&丨", "A:9999&丨B:5&丨"},
        // A count that is no number counts 0.
        {"A:abc&丨", "A:2&丨", "A:2&丨"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(merged_items(QString::fromUtf8(c.card), QString::fromUtf8(c.type)), QString::fromUtf8(c.merged)) << c.card;
}

TEST(CardRenewal, ExpiryMovesOnByWholeMonths) {
    struct Case {
        const char* expiry;
        const char* months;
        const char* renewed;
    };
    const Case cases[] = {
        {"2026年5月31日", "1", "2026年6月30日"},
        {"2026年5月5日", "12", "2027年5月5日"},
        {"2025年1月10日", "3", "2025年4月10日"}, // passed: extended from itself
        {"2026年5月5日", "0", "2026年5月5日"},
        {"2026年5月5日", "", "2026年5月5日"},
        {"", "2", "2026年5月15日"},              // empty: from today
        {"不是日期", "1", "2026年4月15日"},       // unreadable: from today
    };
    for (const Case& c : cases)
        EXPECT_EQ(renewed_expiry(QString::fromUtf8(c.expiry), QString::fromUtf8(c.months), kToday),
                  QString::fromUtf8(c.renewed))
            << c.expiry << " + " << c.months;
    // A term that is no whole number of months renews nothing (the card issue refuses it the same way).
    for (const char* months : {"12.0", "12.9", "1.5", " 12", "12 ", "1e1", "１２", "-1", "abc"})
        EXPECT_EQ(renewed_expiry(QStringLiteral("2026年5月5日"), QString::fromUtf8(months), kToday), std::nullopt) << months;
}

TEST(CardRenewal, OnlyStoredValueCardsGetTheAmount) {
    const RenewedFields card{"2026年5月5日", "A:3&丨", "120"};
    EXPECT_EQ(renewed_card(card, "储值卡", "1", "A:0&丨", "450", kToday),
              (RenewedFields{"2026年6月5日", "A:3&丨", "570"}));
    EXPECT_EQ(renewed_card(card, "次卡", "1", "A:10&丨", "450", kToday)->balance, QStringLiteral("120"));
    EXPECT_EQ(renewed_card(card, "年限卡", "1", "A:9999&丨", "450", kToday)->balance, QStringLiteral("120"));
}

TEST(CardRenewal, DiscountedPriceInShortestDecimal) {
    EXPECT_EQ(discounted_price("1000", "8.5"), QStringLiteral("850"));
    EXPECT_EQ(discounted_price("1000", "10"), QStringLiteral("1000"));
    EXPECT_EQ(discounted_price("99", "8.5"), QStringLiteral("84.15"));
    EXPECT_EQ(discounted_price("1000", ""), QStringLiteral("0"));
    // Rounded to the cent where it is computed, halves up: what is shown is what is booked.
    EXPECT_EQ(discounted_price("99.99", "8.57"), QStringLiteral("85.69"));
    EXPECT_EQ(discounted_price("12.99", "8.75"), QStringLiteral("11.37"));
    EXPECT_EQ(discounted_price("0.05", "9"), QStringLiteral("0.05"));
    EXPECT_EQ(discounted_price("0.01", "5"), QStringLiteral("0.01"));
}

TEST(DateText, ReadBack) {
    EXPECT_EQ(date_from_text(QStringLiteral("2016年5月5日")), QDate(2016, 5, 5));
    EXPECT_EQ(date_from_text(QStringLiteral("2016年05月05日")), QDate(2016, 5, 5));
    EXPECT_FALSE(date_from_text(QStringLiteral("2016-05-05")).isValid());
    EXPECT_FALSE(date_from_text(QStringLiteral("2016年2月30日")).isValid());
    EXPECT_EQ(date_from_text(QStringLiteral(" 2016年5月5日 ")), QDate(2016, 5, 5));
    for (const char* refused : {"12016年5月5日", "2016年123月5日", "2016年5月5日9", "2016年5月日", "年5月5日", "2016年5月5",
                                "２０１６年5月5日", ""})
        EXPECT_FALSE(date_from_text(QString::fromUtf8(refused)).isValid()) << refused;
}
