// No reply passes the frame limit (both backends): the lists that grow answer in pages the front desk
// reads whole, and any other reply that would pass the limit is refused with the reason.
#include "wire_connection.h"

#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "reports/operation_log_store.h"
#include "sales/member_list_store.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

namespace {
// Puts more data into the tables than one reply may carry, then reads it back in two ways: through
// the front desk's own calls, which follow the pages to the end, and through single packets that
// show how each page names the next. Rows go straight into the database under the account and
// store of the logged-in session, so the login in SetUp has to come first. The last test takes a
// list that has no pages and expects a refusal in place of an oversized reply.
const QString kCardNumber = QStringLiteral("卡号");

class ReplyPages : public testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(server_.start());
        ASSERT_TRUE(log_in_test_store(server_));
    }
    void TearDown() override { disconnect_server(); }

    StoreSession& session() { return program_session(); }
    // `count` members of the store, each with the long text in `field`.
    void add_members(int count, const QString& field, const QString& text) {
        // Card numbers are padded to five digits (7 becomes M00007), so their order as text is
        // also their order as numbers. `field` must be a column other than the card number, which
        // is already in the list.
        QList<QStringList> members;
        for (int i = 0; i < count; ++i)
            members << QStringList{QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')), text, session().account,
                                   session().store};
        ASSERT_TRUE(server_.insert_rows(table_names::members, {kCardNumber, field, kAccountField, kStoreField}, members));
    }

    TestServer server_;
};
} // namespace

TEST_F(ReplyPages, AMemberListLargerThanOneFrameIsReadWholeThroughPages) {
    const QString long_name(10000, QChar(u'长')); // 20,000 GBK bytes a member: 24 MB in all
    add_members(1200, QStringLiteral("客户姓名"), long_name);
    int pages = 0;
    QStringList cards;
    // The callback runs once for each page and gathers the cards over all of them, so the checks
    // below see the list as a caller would put it together.
    const auto listed = member_lists::list(session(), MemberList::cards, [&](const MemberRows& page) {
        ++pages;
        for (const QStringList& row : page) {
            cards << row.first();
            EXPECT_EQ(row.value(1), long_name);
        }
    });
    ASSERT_TRUE(listed) << listed.error().message.toStdString();
    ASSERT_EQ(cards.size(), 1200);
    // Comparing each position finds a row lost, repeated or swapped where two pages meet, which
    // the count alone could miss.
    for (int i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards[i], QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')));
    // 4 MiB is 4,194,304 bytes, room for at most 209 names of 20,000 bytes. 1200 members therefore
    // need at least six pages, as five would hold 1045.
    EXPECT_GE(pages, 6) << "a page stays within 4 MiB";

    // Each reply names the next page in slot 3, the last one none.
    WireConnection desk(server_.port());
    // From offset 1100 there are 100 members left, about 2 MB, which fit in one page. Index 2 is
    // the third slot, and empty means there is no further page.
    const auto last = desk.exchange(make_request_packet(
        request_text(session(), command::member_page, {{kPageOffsetField, QStringLiteral("1100")}}), session().token));
    ASSERT_TRUE(reply_ok(last)) << reply_message(last).toStdString();
    EXPECT_EQ(last->value(2).as_text(), QString());
    const auto first = desk.exchange(make_request_packet(
        request_text(session(), command::member_page, {{kPageOffsetField, QStringLiteral("0")}}), session().token));
    ASSERT_TRUE(reply_ok(first));
    // The next offset must move forward, or a reader would ask for the same page for ever. It
    // stays below 500, since 500 members would be 10 MB.
    EXPECT_GT(first->value(2).as_text().toInt(), 0);
    EXPECT_LT(first->value(2).as_text().toInt(), 500);
    // A negative, a non-numeric and an empty offset are each refused, not taken as 0, which would
    // send the reader back to the first page.
    for (const QString& offset : {QStringLiteral("-1"), QStringLiteral("x"), QString()}) {
        const auto refused = desk.exchange(make_request_packet(
            request_text(session(), command::member_page, {{kPageOffsetField, offset}}), session().token));
        EXPECT_EQ(reply_message(refused), QStringLiteral("偏移错误")) << offset.toStdString();
    }
}

TEST_F(ReplyPages, AnOperationLogDayOfManyLinesIsReadWholeThroughPages) {
    // The minutes run on to 1233 and are no real times. Sorted as text the last line would be
    // 999分, so finding 行为1233 at the end shows that the lines keep the order in which they were
    // inserted, also across pages.
    QList<QStringList> lines;
    for (int i = 0; i < 1234; ++i)
        lines << QStringList{QStringLiteral("2026年12月31日10时%1分").arg(i), QStringLiteral("行为%1").arg(i),
                             session().account, session().store};
    ASSERT_TRUE(server_.insert_rows(table_names::operation_log,
                                    {QStringLiteral("时间"), QStringLiteral("行为"), kAccountField, kStoreField}, lines));
    // Both ways of asking for a day must read all the pages.
    for (const DayLogAsk ask : {DayLogAsk::DayChosen, DayLogAsk::Query}) {
        const auto read = operation_log::read_day(session(), ask, QStringLiteral("2026年12月31日"));
        ASSERT_TRUE(read) << read.error().message.toStdString();
        // Fatal on a wrong size, because first() and last() may not be called on an empty list.
        ASSERT_EQ(read->size(), 1234);
        EXPECT_EQ(read->first().action, QStringLiteral("行为0"));
        EXPECT_EQ(read->last().action, QStringLiteral("行为1233"));
    }
}

TEST_F(ReplyPages, AReplyThatWouldPassTheFrameLimitIsRefusedWithTheReason) {
    // 900 members of 20,000 bytes each make the 18 MB.
    add_members(900, QStringLiteral("客户生日"), QString(10000, QChar(u'长'))); // 18 MB of birthdays
    WireConnection desk(server_.port());
    const auto refused =
        desk.exchange(make_request_packet(request_text(session(), command::birthday_members), session().token));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->value(0).as_text(), reply::kError);
    EXPECT_EQ(reply_message(refused), kReplyTooLargeMessage);
    EXPECT_TRUE(reply_ok(desk.exchange(make_request_packet(request_text(session(), command::staff_names), session().token))))
        << "the connection goes on";
}
