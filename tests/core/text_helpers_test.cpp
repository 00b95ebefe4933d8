#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/gbk_text.h"
#include "core/number_text.h"
#include "core/password_hash.h"
#include "core/text_helpers.h"

#include <QStringDecoder>
#include <QStringEncoder>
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

// A character GBK cannot hold would reach the server as "?": it is refused by its field's name instead.
TEST(TextHelpers, GbkRuleNamesTheCharactersGbkCannotHold) {
    const struct {
        const char* text;
        const char* refusal; // empty when the text passes
    } cases[] = {
        {"", ""},
        {"王小明 Li-2", ""},
        {"￥12.5【签名】", ""},
        {"阿卜杜·拉——№1", ""},
        {"王䶮𠮷", "姓名包含无法保存的字符：䶮、𠮷"},
        {"𠮷a𠮷😀", "姓名包含无法保存的字符：𠮷、😀"},
    };
    for (const auto& c : cases) {
        const auto verdict = gbk_rule(QStringLiteral("姓名"), QString::fromUtf8(c.text));
        EXPECT_EQ(verdict ? QString() : verdict.error().message, QString::fromUtf8(c.refusal)) << c.text;
    }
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

TEST(TextHelpers, QuoteTextTakesThePieceBetweenMarkers) {
    const QString item = QStringLiteral("张三 ￥88");
    const QString cookie = QStringLiteral("Set-Cookie: sid=abc; path=/");
    const struct {
        QString text, start, end;
        int start_position;
        bool case_insensitive;
        QString piece;
    } cases[] = {
        {cookie, "sid=", ";", 0, false, "abc"},
        {item, "", " ", 0, false, "张三"},                 // empty start marker: from the first character
        {item, "", " ", 5, false, "张三"},                 // ... whatever the search start
        {item, " ", "￥", 0, false, ""},                   // markers side by side
        {item, "88", "", 0, false, ""},                    // start marker at the very end
        {item, "张", "", 0, false, ""},                    // an empty end marker
        {QString(), "", "x", 0, false, ""},                // an empty marker is not found in an empty text
        {"a;b=1;c", "b=", ";", 0, false, "1"},             // the first end marker behind the start marker
        {"{\"id\":7}", "#引号id#引号:", "}", 0, false, "7"}, // "#引号" stands for a double quote
        {cookie, "none=", ";", 0, false, ""},
        {"set-cookie: x=1;", "Set-Cookie:", ";", 0, true, " x=1"},
        {"set-cookie: x=1;", "Set-Cookie:", ";", 0, false, ""},
        {"set-cookie: x=1;", "Set-Cookie:", ";", 1, false, ""},
        {"ä=1;Ä=2;", "Ä=", ";", 0, true, "2"},             // only A-Z fold
        {"k=1;k=2;", "k=", ";", 4, false, "2"},            // 1-based: position 4 is the first ";"
        {"k=1;k=2;", "k=", ";", 5, false, "2"},
        {"k=1;k=2;", "k=", ";", 1, false, "1"},
        {"k=1;k=2;", "k=", ";", 0, false, "1"},
        {"k=1;k=2;", "k=", ";", -3, false, "1"},           // below 2: the beginning
        {"k=1;", "k=", ";", 9, false, ""},                 // behind the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(quote_text(c.text, c.start, c.end, c.start_position, c.case_insensitive), c.piece)
            << c.text.toStdString() << " | " << c.start.toStdString() << " | " << c.start_position;
    // A marker never matches across two characters: the trail byte of 秩 (D6 C8) and the lead byte of
    // 怀 (BB B3) spell C8 BB, the bytes of 然; in the text they are not that character.
    ASSERT_EQ(to_gbk(QStringLiteral("秩怀")).mid(1, 2), to_gbk(QStringLiteral("然")));
    EXPECT_EQ(quote_text(QStringLiteral("秩怀x;"), QStringLiteral("然"), QStringLiteral(";")), QString());
}

TEST(TextHelpers, SplitCharactersGivesOneElementACharacter) {
    const struct {
        QString text;
        QStringList characters;
    } cases[] = {
        {"", {}},
        {"会员A1", {"会", "员", "A", "1"}},
        {QStringLiteral("a\U0001F600b"), {"a", QStringLiteral("\U0001F600"), "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_characters(c.text), c.characters) << c.text.toStdString();
    // Full-width letters, digits, signs and the full-width blank become half-width first.
    EXPECT_EQ(split_text_to_characters(QStringLiteral("Ａ１！～　会")), (QStringList{"A", "1", "!", "~", " ", "会"}));
    EXPECT_EQ(split_characters(QStringLiteral("Ａ１")), (QStringList{"Ａ", "１"}));
}

TEST(TextHelpers, PercentEncodeEachByte) {
    const struct {
        QString text;
        bool keep_unreserved, as_utf8;
        QString encoded;
    } cases[] = {
        {"", false, false, ""},
        {"", true, true, ""},
        {"AB", false, false, "%41%42"},
        {"aZ09-. /_~", true, false, "aZ09-.%20%2F%5F%7E"},
        {"中", false, false, "%D6%D0"},
        {"中", false, true, "%E4%B8%AD"},
        {"中", true, false, "%D6%D0"},
        {QString(QChar(5)), false, false, "%05"},
        {"中A /", false, true, "%E4%B8%AD%41%20%2F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percent_encode(c.text, c.keep_unreserved, c.as_utf8), c.encoded) << c.text.toStdString();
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

namespace {
QString converter_decoded(QByteArrayView bytes) { return QStringDecoder("GBK", QStringConverter::Flag::Stateless).decode(bytes); }
QByteArray converter_encoded(const QString& text) {
    return QStringEncoder("GBK", QStringConverter::Flag::Stateless).encode(text);
}
} // namespace

// Every two-byte sequence, between ASCII, reads as the GBK converter reads it, and is exact just when
// it encodes back to the same bytes.
TEST(TextHelpers, GbkAgreesWithTheConverterOnEveryTwoByteCode) {
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            const char raw[] = {'a', char(lead), char(trail), 'z'};
            const QByteArrayView bytes(raw, sizeof raw);
            const QString converted = converter_decoded(bytes);
            ASSERT_EQ(from_gbk(bytes), converted) << lead << ' ' << trail;
            const bool exact = converter_encoded(converted) == bytes;
            ASSERT_EQ(exact_from_gbk(bytes).has_value(), exact) << lead << ' ' << trail;
            if (exact) {
                ASSERT_EQ(*exact_from_gbk(bytes), converted) << lead << ' ' << trail;
            }
            ASSERT_EQ(to_gbk(converted), converter_encoded(converted)) << lead << ' ' << trail;
        }
}

TEST(TextHelpers, GbkTextsAgreeWithTheConverter) {
    const char* const texts[] = {"", "abc", "总店", "授权账号=acct1?授权门店=总店", "€5", "王䶮𠮷", "😀a", "￥12.5【签名】",
                                 "\x7f\x01"};
    for (const char* utf8 : texts) {
        const QString text = QString::fromUtf8(utf8);
        const QByteArray bytes = converter_encoded(text);
        EXPECT_EQ(to_gbk(text), bytes) << utf8;
        EXPECT_EQ(from_gbk(bytes), converter_decoded(bytes)) << utf8;
        EXPECT_EQ(exact_from_gbk(bytes).has_value(), converter_encoded(converter_decoded(bytes)) == bytes) << utf8;
    }
    // A lone lead byte, a lead byte before ASCII, a four-byte GB18030 sequence.
    for (const QByteArray& bytes : {QByteArray("\xd7"), QByteArray("\xd7" "a"), QByteArray("a\x81\x30\x81\x30")}) {
        EXPECT_EQ(from_gbk(bytes), converter_decoded(bytes)) << bytes.toHex().constData();
        EXPECT_EQ(exact_from_gbk(bytes).has_value(), converter_encoded(converter_decoded(bytes)) == bytes)
            << bytes.toHex().constData();
    }
}
