// The texts of the takings reports: the one-decimal amount, the month text and day keys, and the 31
// days of a month from dated amounts.
#include "core/date_text.h"
#include "core/day_totals.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

TEST(ReportTexts, OneDecimalRoundsTheDecimalTextHalvesAwayFromZero) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"100.05", "100.1"}, {"3.25", "3.3"}, {"12.0", "12"}, {"-2.25", "-2.3"}, {"abc", "0"}, {"", "0"},
        {"12", "12"},        {"0.04", "0"},   {"0.05", "0.1"}, {"-0.04", "0"},  {"9.95", "10"}, {"99.96", "100"},
        {"1234.56", "1234.6"}, {" 7.15 ", "7.2"}, {"1e3", "1000"}, {"88.849", "88.8"}, {"-100.05", "-100.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one_decimal_text(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
}

TEST(ReportTexts, MonthTextAndDayKeysHaveNoLeadingZeros) {
    EXPECT_EQ(month_text(QDate(2024, 5, 31)), QStringLiteral("2024年5月"));
    EXPECT_EQ(month_text(QDate(2016, 12, 1)), QStringLiteral("2016年12月"));
    EXPECT_EQ(day_key(QStringLiteral("2024年5月"), 7), QStringLiteral("2024年5月7日"));
    EXPECT_EQ(day_key(QStringLiteral("2016"), 31), QStringLiteral("201631日"));
    EXPECT_EQ(date_text(QDate(2024, 3, 5)), day_key(month_text(QDate(2024, 3, 5)), 5));
}

TEST(ReportTexts, MonthDayAmountsHaveThirtyOneDays) {
    const QString month = QStringLiteral("2024年2月");
    const QList<DatedAmount> amounts{
        {"2024年2月1日", "12.50"}, {"2024年2月1日", "7.25"},        {"2024年2月29日", "3"},
        {"2024年2月07日", "99"},   {"2024年2月8日10时00分00秒", "5"}, {"2024年3月1日", "4"},
    };
    const QStringList first = month_day_amounts(month, amounts, SameDay::first);
    ASSERT_EQ(first.size(), 31);
    EXPECT_EQ(first[0], QStringLiteral("12.50")); // as stored, the first of the day
    EXPECT_EQ(first[28], QStringLiteral("3"));
    for (const int day : {7, 8, 30, 31})
        EXPECT_EQ(first[day - 1], QStringLiteral("0")) << day;

    const QStringList summed = month_day_amounts(month, amounts, SameDay::summed);
    ASSERT_EQ(summed.size(), 31);
    EXPECT_EQ(summed[0], QStringLiteral("19.75"));
    EXPECT_EQ(summed[28], QStringLiteral("3"));
    EXPECT_EQ(summed[7], QStringLiteral("0"));
    EXPECT_EQ(month_day_amounts(month, {}, SameDay::summed), QStringList(31, QStringLiteral("0")));
}
