// The arithmetic of a member sale, the date helpers, the region strip and the sale file's keys.
#include "core/date_text.h"
#include "core/gbk_text.h"
#include "core/included_items.h"
#include "core/ini_file.h"
#include "core/member_checkout_rules.h"
#include "core/region_index.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TEST(MemberCheckoutRules, RowAmounts) {
    const struct {
        ItemRow row;
        QString kind;
        double discount, amount;
    } cases[] = {
        {{2, 50, true, 2}, "次卡", 8, 0},           // within the card's uses
        {{3, 50, true, 2}, "次卡", 8, 40},          // one beyond: 1 × 50 × 8 ÷ 10
        {{3, 50, true, 0}, "储值卡", 9, 135},       // included with nothing left
        {{2, 50, false, 0}, "储值卡", 9, 90},       // not included, stored-value card: discounted
        {{2, 50, false, 0}, "次卡", 9, 100},        // not included, any other kind: list price
        {{2, 50, false, 0}, "年限卡", 5, 100},
        {{0, 50, false, 0}, "储值卡", 9, 0},
        {{1, 12.99, false, 0}, "储值卡", 8.75, 11.37}, // 11.36625, to the cent halves up
        {{1, 99.99, true, 0}, "次卡", 8.57, 85.69},    // 85.69143
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(row_amount(c.row, c.kind, c.discount), c.amount) << c.kind.toStdString() << c.row.quantity;
}

TEST(MemberCheckoutRules, TheBalancePaysWhatItCoversTheMethodTheRest) {
    const struct {
        double old_amount, new_amount;
        PaymentSplit after; // cash due, balance part, balance shown, total
    } steps[] = {
        {0, 30, {0, 30, 70, 30}},    // covered by the balance of 100
        {0, 50, {0, 80, 20, 80}},
        {0, 45, {25, 100, 0, 125}},  // beyond the balance: the rest is due by the method
        {45, 0, {0, 80, 20, 80}},    // lowered again: the balance takes back what it no longer pays
    };
    PaymentSplit split{0, 0, 100, 0};
    for (const auto& step : steps) {
        change_row_amount(split, step.old_amount, step.new_amount);
        EXPECT_DOUBLE_EQ(split.cash_due, step.after.cash_due);
        EXPECT_DOUBLE_EQ(split.balance_part, step.after.balance_part);
        EXPECT_DOUBLE_EQ(split.balance_shown, step.after.balance_shown);
        EXPECT_DOUBLE_EQ(split.total, step.after.total);
    }
}

TEST(MemberCheckoutRules, UsesTakenAndLeft) {
    const QList<ItemUse> uses{{"A", 3, 2}, {"B", 1, 4}, {"C", 2, 0}};
    EXPECT_EQ(taken_uses_text(uses), "A:2&丨B:1&丨");
    EXPECT_EQ(left_items_text(uses), "A:1&丨B:0&丨C:2&丨");
    EXPECT_FALSE(no_uses_left(uses));
    EXPECT_TRUE(no_uses_left({{"A", 3, 3}, {"B", 1, 5}}));
    EXPECT_TRUE(no_uses_left({}));
}

TEST(MemberCheckoutRules, UsesTakenOffTheCard) {
    const struct {
        QString card, uses, items, refusal;
    } cases[] = {
        {"A:3&丨B:2&丨", "A:2&丨", "A:1&丨B:2&丨", ""},
        {"A:3&丨B:2&丨", "A:3&丨B:2&丨", "A:0&丨B:0&丨", ""},
        {"A:2.5&丨", "A:2&丨", "A:0&丨", ""},                     // a fractional count by its whole part
        {"A:2.5&丨", "A:3&丨", "A:2.5&丨", kUsesShortMessage},
        {"A:1&丨A:5&丨", "A:1&丨", "A:0&丨A:5&丨", ""},           // the first of a name
        {"A:1&丨", "Z:1&丨", "A:1&丨", kUsesShortMessage},
        {"A:1&丨", "A:-1&丨", "A:1&丨", kUsesWrongMessage},
        {"A:1&丨", "A:x&丨", "A:1&丨", kUsesWrongMessage},
        {"A:1&丨", "", "A:1&丨", ""},
        {"A:1&丨", "A:0&丨", "A:1&丨", ""},
    };
    for (const auto& c : cases) {
        const TakenUses taken = take_item_uses(c.card, c.uses);
        EXPECT_EQ(taken.items, c.items) << c.uses.toStdString();
        EXPECT_EQ(taken.refusal, c.refusal) << c.uses.toStdString();
    }
    EXPECT_FALSE(takes_item_uses("A:0&丨"));
    EXPECT_TRUE(takes_item_uses("A:0&丨B:1&丨"));
}

TEST(MemberCheckoutRules, SaleTexts) {
    EXPECT_EQ(sale_item_line("洗浴", "2", "30", "丨"), "洗浴  X 2次  30元丨");
    EXPECT_EQ(sale_amount_text("20", "10", "30"), "本次余额消费:    20元  本次现金消费:    10元  总消费:30元");
    EXPECT_EQ(consumption_message("好店", "30", "A:1&丨", "70", "2026年3月4日"),
              "【好店】您本次消费:30 卡内剩余项目:A:1&丨 卡内余额:70 消费日期:2026年3月4日退订回复TD");
}

TEST(DateHelpers, ExpiryFromTheStartOfItsDay) {
    const QDate day(2026, 3, 4);
    const struct {
        QString expiry;
        bool expired;
    } cases[] = {
        {"2026年3月4日", true}, {"2026年3月5日", false}, {"2026年3月3日", true},
        {"2026年3月5日10时", false}, {"永久", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expired_on(c.expiry, day), c.expired) << c.expiry.toStdString();
    EXPECT_FALSE(expired_on("2020年1月1日", QDate()));
}

TEST(DateHelpers, ClampLinearAndCompare) {
    const struct {
        double in, clamped, linear;
    } cases[] = {
        {3000000, 2958465, 2958465}, {-700000, -657434, -657434}, {45000.5, 45000.5, 45000.5},
        {-1.25, -1.25, -0.75},       {-1.75, -1.75, -0.25},       {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(clamp_date(c.in), c.clamped);
        EXPECT_DOUBLE_EQ(date_to_linear(c.clamped), c.linear);
    }
    // 1 January 10000 compares as 31 December 9999.
    EXPECT_EQ(compare_dates(2958466, 2958465), 0);
    // Two times of one negative day in their real order: 06:00 before 18:00.
    EXPECT_EQ(compare_dates(-1.25, -1.75), -1);
    EXPECT_EQ(compare_dates(2, 1), 1);
    EXPECT_DOUBLE_EQ(day_number(QDateTime(QDate(1899, 12, 30), QTime(12, 0))), 0.5);
    EXPECT_DOUBLE_EQ(day_number(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_DOUBLE_EQ(day_number(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), 2);
}

TEST(RegionIndex, FirstRegionEndingAfterThePosition) {
    const QList<Region> regions{{0, 70}, {70, 70}, {140, 70}};
    const struct {
        int position, index;
    } cases[] = {{0, 1}, {69, 1}, {70, 2}, {139, 2}, {209, 3}, {210, 3}, {5000, 3}, {-10, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(find_region_index(regions, c.position), c.index) << c.position;
    EXPECT_EQ(find_region_index({}, 5), 0);
}

TEST(SaleFileKeys, KeysOfOneSectionInFileOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("项目.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(to_gbk(QStringLiteral("[金额]\r\n洗浴=30\r\n[项目]\r\n洗浴=2\r\n按摩=1\r\n[其他]\r\nx=1\r\n")));
    file.close();
    const struct {
        QString section;
        QStringList keys;
    } cases[] = {{"项目", {"洗浴", "按摩"}}, {"金额", {"洗浴"}}, {"没有", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(list_ini_section_keys(path, c.section), c.keys) << c.section.toStdString();
    EXPECT_TRUE(list_ini_section_keys(dir.filePath(QStringLiteral("无.ini")), QStringLiteral("项目")).isEmpty());
}
} // namespace
