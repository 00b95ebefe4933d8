#include "core/date_text.h"
#include "core/number_text.h"
#include "core/password_hash.h"
#include "core/text_helpers.h"

#include <gtest/gtest.h>

TEST(TextHelpers, LengthCountsGbkBytes) {
    const struct {
        const char* text;
        int bytes;
    } cases[] = {{"", 0}, {"abc", 3}, {"会员卡", 6}, {"A会", 3}, {"￥12.5", 6}, {"【签名】", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(text_length(QString::fromUtf8(c.text)), c.bytes) << c.text;
    EXPECT_EQ(text_length(QString()), 0);
}

TEST(TextHelpers, CompareIsBytewiseUnsigned) {
    EXPECT_EQ(text_compare(QString(), QString()), 0);
    EXPECT_EQ(text_compare(QStringLiteral("a"), QStringLiteral("b")), -1);
    EXPECT_EQ(text_compare(QStringLiteral("ab"), QStringLiteral("a")), 1);
    // A GBK lead byte (0xB0 and up) sorts above every ASCII byte.
    EXPECT_EQ(text_compare(QStringLiteral("啊"), QStringLiteral("z")), 1);
    EXPECT_EQ(text_compare(QStringLiteral("z"), QStringLiteral("啊")), -1);
}

TEST(TextHelpers, UpperCaseTouchesAsciiLettersOnly) {
    EXPECT_EQ(upper_case_copy(QStringLiteral("select 会员ä")), QStringLiteral("SELECT 会员ä"));
    EXPECT_EQ(concat_texts({QStringLiteral("{1}{"), QString(), QStringLiteral("a}")}), QStringLiteral("{1}{a}"));
    EXPECT_EQ(array_count(QList<int>{1, 2, 3}), 3);
}

TEST(TextHelpers, QuoteTextTakesTheTextBetweenMarkers) {
    const QString line = QStringLiteral("Set-Cookie: sid=abc; path=/");
    EXPECT_EQ(quote_text(line, QStringLiteral("sid="), QStringLiteral(";")), QStringLiteral("abc"));
    EXPECT_EQ(quote_text(QStringLiteral("足疗:2&"), QString(), QStringLiteral(":")), QStringLiteral("足疗"));
    EXPECT_EQ(quote_text(QStringLiteral("足疗:2&"), QStringLiteral(":"), QStringLiteral("&")), QStringLiteral("2"));
    EXPECT_EQ(quote_text(QStringLiteral("ua=\"Mozilla\""), QStringLiteral("ua=#引号"), QStringLiteral("#引号")),
              QStringLiteral("Mozilla"));
    EXPECT_EQ(quote_text(line, QStringLiteral("none="), QStringLiteral(";")), QString());
}

TEST(NumberText, KeepsTheRuntimeForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"}, {12.5, "12.5"}, {100, "100"}, {0.1 + 0.2, "0.3"}, {-3.25, "-3.25"}, {1e15, "1000000000000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(number_to_text(c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(text_to_number(QStringLiteral(" 12.50 ")), 12.5);
    EXPECT_EQ(text_to_number(QStringLiteral("abc")), 0.0);
}

TEST(DateText, YearMonthDayWithoutLeadingZeros) {
    EXPECT_EQ(date_text(QDate(2016, 5, 5)), QStringLiteral("2016年5月5日"));
    // A time begins with its day's date text, so a day's rows are found by it.
    EXPECT_EQ(time_text(QDateTime(QDate(2015, 5, 10), QTime(11, 56, 0))), QStringLiteral("2015年5月10日11时56分00秒"));
    EXPECT_EQ(time_text(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), QStringLiteral("2026年1月2日3时04分05秒"));
}

TEST(PasswordHash, SaltedAndChecked) {
    const QString first = hash_password(QStringLiteral("pw123")), second = hash_password(QStringLiteral("pw123"));
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(QStringLiteral("pw123")));
    EXPECT_TRUE(password_matches(QStringLiteral("pw123"), first));
    EXPECT_FALSE(password_matches(QStringLiteral("pw124"), first));
    EXPECT_FALSE(password_matches(QStringLiteral("pw123"), QStringLiteral("pw123"))); // clear text never matches
}

TEST(PrefixUpperBound, TheRangeHoldsExactlyTheTextsWithThePrefix) {
    const auto below = [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); };
    const QStringList prefixes{"2024年3月1日", "a", QString::fromUcs4(U"x\U0010FFFF"), QString(QChar(0xD7FF))};
    const QStringList texts{"2024年3月1日", "2024年3月1日23时59分00秒", "2024年3月15日0时", "2024年3月1", "2024年3月2日",
                            "2024年3月1旦", "a", "ab", "b", "x", QString::fromUcs4(U"x\U0010FFFF\U0001F600"), "y",
                            QString(QChar(0xD7FF)) + "z", QString::fromUcs4(U"\U0001F600"), QString(QChar(0xE000))};
    for (const QString& prefix : prefixes) {
        const QString bound = prefix_upper_bound(prefix);
        for (const QString& text : texts)
            EXPECT_EQ(!below(text, prefix) && below(text, bound), text.startsWith(prefix))
                << prefix.toStdString() << " / " << text.toStdString();
    }
    EXPECT_EQ(prefix_upper_bound(QStringLiteral("2024年3月1日")), QStringLiteral("2024年3月1旦"));
    EXPECT_TRUE(prefix_upper_bound(QString()).isEmpty());
}
