#include "data/request_filter.h"

#include <gtest/gtest.h>

struct FilterCase {
    const char* text;
    const char* blocked; // "" = passes
};

class RequestFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(RequestFilter, NamesTheFirstListedWordOrPasses) {
    const FilterCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const auto passes = filter_request_keywords(text);
    EXPECT_EQ(passes.has_value(), QByteArray(c.blocked).isEmpty());
    EXPECT_EQ(find_blocked_word(text), QString::fromUtf8(c.blocked));
    if (!passes)
        EXPECT_EQ(passes.error().message,
                  QStringLiteral("包含系统屏蔽字:  ") + QString::fromUtf8(c.blocked) + QStringLiteral("  请删除！"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestFilter,
    testing::Values(FilterCase{"{1}{acct}{select name}", "SELECT"},
                    FilterCase{"{222}{a1}{王,店}{a1}{王,店}", ","},  // a store name that blocks
                    FilterCase{"{1}{drop table where}", "TABLE"},   // only the first listed word is named
                    FilterCase{"{1}{x}{a or b}{x}", "OR"},
                    FilterCase{"{1}{x}{Not}{x}", "NOT"},            // any case
                    FilterCase{"{1}{x}{张三 AS 李四}{x}", "AS"},
                    FilterCase{"{1}{x}{x=1;}{x}", ";"},
                    FilterCase{"{1}{x}{a_b}{x}", "_"},
                    FilterCase{"{1}{x}{a--b}{x}", "--"},
                    FilterCase{"{1}{x}{a*b}{x}", "*"},
                    FilterCase{"{1}{x}{a<b}{x}", "<"},
                    FilterCase{"{1}{x}{$5}{x}", "$"},
                    FilterCase{"{5}{it's}", "'"},
                    FilterCase{"{1}{x}{[a]}{x}", "["},
                    // Ordinary names and notes: a letter word inside a longer run of letters or digits.
                    FilterCase{"{1}{acct}{Storage}", ""},
                    FilterCase{"{1}{x}{Gordon}{x}", ""},
                    FilterCase{"{1}{x}{Wendy}{x}", ""},
                    FilterCase{"{1}{x}{test note}{x}", ""},
                    FilterCase{"{1}{x}{Lee Ashby}{x}", ""},
                    FilterCase{"{1}{x}{Norah Andersen}{x}", ""},
                    FilterCase{"{1}{x}{Iffy Mastermind}{x}", ""},
                    FilterCase{"{1}{x}{王OR}{x}", ""},             // joined to a Chinese character
                    FilterCase{"{1}{x}{1OR2}{x}", ""},
                    FilterCase{"{1}{A1}{总店}{A1}{总店}{会员办理：张三}", ""},
                    FilterCase{"{1}{x}{中文【测试】数据}{x}", ""},     // trail bytes never match ASCII words
                    FilterCase{"{1}{x}{乢乕乚}{x}", ""},            // GBK trail bytes 0x5F, 0x5B, 0x5D
                    FilterCase{"{1}{x}{丱R}{x}", ""}));             // trail byte 'O' then 'R' is no "OR"

TEST(RequestFilterList, HoldsThe39WordsInOrder) {
    const QStringList& words = blocked_request_words();
    ASSERT_EQ(words.size(), 39);
    EXPECT_EQ(words.first(), QStringLiteral("NULL"));
    EXPECT_EQ(words[2], QStringLiteral("_"));
    EXPECT_EQ(words.last(), QStringLiteral("WHERE"));
}
