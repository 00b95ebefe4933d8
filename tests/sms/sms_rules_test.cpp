#include "core/sms_rules.h"
#include "core/text_helpers.h"

#include <gtest/gtest.h>

TEST(SmsRules, SendingHoursAreNineToFifteen) {
    const struct {
        int hour;
        bool within;
    } cases[] = {{0, false}, {8, false}, {9, true}, {12, true}, {15, true}, {16, false}, {23, false}};
    for (const auto& c : cases)
        EXPECT_EQ(within_sending_hours(c.hour), c.within) << c.hour;
}

TEST(SmsRules, MobileNumberIsElevenDigitsAfterTrimming) {
    const struct {
        const char* text;
        const char* number;
    } cases[] = {{"13800000000", "13800000000"}, {" 13800000000\r", "13800000000"}, {"1380000000", ""},
                 {"138000000000", ""},           {"1380000000a", ""},               {"138 0000000", ""},
                 {"１３８００００００００", ""},  {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(mobile_number(QString::fromUtf8(c.text)), QString::fromUtf8(c.number)) << c.text;
    EXPECT_EQ(join_mobile_numbers({"13800000000", "13900000000"}), QStringLiteral("13800000000 13900000000"));
    EXPECT_EQ(split_mobile_numbers(QStringLiteral("13800000000 13900000000")),
              (QStringList{"13800000000", "13900000000"}));
    EXPECT_TRUE(split_mobile_numbers(QString()).isEmpty());
}

TEST(SmsRules, SampleSignaturesCountAsNotEntered) {
    for (const char* sample : {"", "XX休闲会员", "xx休闲会员", "xX休闲会所", "xx休闲会所"})
        EXPECT_FALSE(signature_entered(QString::fromUtf8(sample))) << sample;
    for (const char* own : {"小店", "XX休闲会馆", "XXX休闲会员"})
        EXPECT_TRUE(signature_entered(QString::fromUtf8(own))) << own;
}

TEST(PercentEncode, EncodesGbkOrUtf8Bytes) {
    EXPECT_EQ(percent_encode(QStringLiteral("AB")), QStringLiteral("%41%42"));
    EXPECT_EQ(percent_encode(QStringLiteral("a-Z.9 /_~"), true), QStringLiteral("a-Z.9%20%2F%5F%7E"));
    EXPECT_EQ(percent_encode(QStringLiteral("中")), QStringLiteral("%D6%D0"));
    EXPECT_EQ(percent_encode(QStringLiteral("中"), false, true), QStringLiteral("%E4%B8%AD"));
    EXPECT_EQ(percent_encode(QString(QChar(5))), QStringLiteral("%05"));
    EXPECT_EQ(percent_encode(QString()), QString());
}
