// Birthday and expiry reminders against the real server and its gateway: who is due, once per number
// and year, nothing recorded when the count is short, two front desks never twice.
#include "core/message_count.h"
#include "core/text_helpers.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sms/reminder_settings_store.h"
#include "sms/reminder_store.h"

#include "support/qt_app.h"
#include "support/sms_test_store.h"

#include <gtest/gtest.h>

namespace {
const QDate kToday(2026, 6, 10);
const QString kBirthdayText = QStringLiteral("【小店】生日快乐，到店领蛋糕退订回复TD");
const QString kExpiryText = QStringLiteral("【小店】您的会员卡即将到期退订回复TD");
const QStringList kMemberFields{"卡号", "客户手机号", "客户生日", "到期日期"};

class MemberReminders : public testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(store.open(QStringLiteral("100")));
        ASSERT_TRUE(reminder_settings::save(session(), ReminderKind::birthday, {"生日快乐，到店领蛋糕", "小店"}));
        ASSERT_TRUE(reminder_settings::save(session(), ReminderKind::expiry, {"您的会员卡即将到期", "小店"}));
    }
    void TearDown() override { disconnect_server(); }
    StoreSession& session() { return program_session(); }
    QList<QStringList> reminded() const { return store.server.rows("短信已提醒", {"类型", "年份", "手机号"}); }
    QList<QStringList> outbox() const {
        QList<QStringList> rows;
        for (const QStringList& row : store.outbox())
            rows << row.mid(0, 2);
        return rows;
    }

    SmsTestStore store;
};
} // namespace

TEST(ReminderDays, DueOneToSevenDaysAhead) {
    const struct {
        const char* birthday;
        QDate today;
        QDate day;
        bool due;
    } cases[] = {
        {"1990年6月17日", kToday, {2026, 6, 17}, true},   {"1990年6月11日", kToday, {2026, 6, 11}, true},
        {"1990年6月10日", kToday, {2026, 6, 10}, false},  {"1990年6月18日", kToday, {2026, 6, 18}, false},
        {"1990年6月9日", kToday, {2027, 6, 9}, false},    {"1990年1月3日", {2026, 12, 31}, {2027, 1, 3}, true},
        {"1992年2月29日", {2027, 2, 25}, {2027, 2, 28}, true}, {"", kToday, {}, false},
    };
    for (const auto& c : cases) {
        const QDate day = reminders::next_birthday(QString::fromUtf8(c.birthday), c.today);
        EXPECT_EQ(day, c.day) << c.birthday;
        EXPECT_EQ(reminders::due(day, c.today), c.due) << c.birthday;
    }
    EXPECT_EQ(reminders::expiry_day(QStringLiteral("2026年6月17日")), QDate(2026, 6, 17));
    EXPECT_FALSE(reminders::due(reminders::expiry_day(QStringLiteral("不详")), kToday));
}

TEST_F(MemberReminders, DueMembersAreRemindedOnceAndReachTheGateway) {
    ASSERT_TRUE(store.add_members({{"1", "13800000001", "1990年6月17日", "2026年9月1日"},
                                   {"2", "13800000002", "1990年6月10日", "2026年6月17日"},
                                   {"3", "13800000003", "1990年6月18日", "2026年6月10日"},
                                   {"4", "1380000004", "1990年6月12日", "2026年6月12日"},
                                   {"5", " 13800000005 ", "1990年6月11日", "2026年6月18日"},
                                   {"6", "13800000001", "1991年6月13日", ""}},
                                  kMemberFields));
    const auto sent = reminders::send(session(), kToday);
    ASSERT_TRUE(sent) << sent.error().message.toStdString();
    EXPECT_EQ(*sent, 3);
    const QList<QStringList> expected{{"13800000001", kBirthdayText}, {"13800000005", kBirthdayText},
                                      {"13800000002", kExpiryText}};
    EXPECT_EQ(outbox(), expected);
    EXPECT_EQ(reminded(), (QList<QStringList>{{"生日提醒", "2026年", "13800000001"},
                                              {"生日提醒", "2026年", "13800000005"},
                                              {"到期提醒", "2026年", "13800000002"}}));
    EXPECT_EQ(store.quota(), QStringLiteral("97"));
    ASSERT_TRUE(SmsTestStore::eventually([&] { return store.gateway_messages().size() == 3; }));
    EXPECT_EQ(store.gateway_messages(), expected);

    // The next run, an hour later, sends nobody twice; the day after only those newly due.
    EXPECT_EQ(reminders::send(session(), kToday), 0);
    EXPECT_EQ(reminders::send(session(), kToday.addDays(1)), 2);
    EXPECT_EQ(outbox().mid(3), (QList<QStringList>{{"13800000003", kBirthdayText}, {"13800000005", kExpiryText}}));
}

TEST_F(MemberReminders, EarlyJanuaryBirthdaysAreRemindedInDecemberAndNotAgainInJanuary) {
    ASSERT_TRUE(store.add_members({{"1", "13800000001", "1990年1月3日", ""}}, kMemberFields));
    EXPECT_EQ(reminders::send(session(), {2026, 12, 31}), 1);
    EXPECT_EQ(reminded(), (QList<QStringList>{{"生日提醒", "2027年", "13800000001"}}));
    EXPECT_EQ(reminders::send(session(), {2027, 1, 1}), 0);
    EXPECT_EQ(outbox().size(), 1);
    // A new year drops the year before last's numbers.
    EXPECT_EQ(reminders::send(session(), {2028, 12, 31}), 1);
    EXPECT_EQ(reminded(), (QList<QStringList>{{"生日提醒", "2029年", "13800000001"}}));
}

TEST_F(MemberReminders, ShortCountRecordsNothingUntilTopUp) {
    ASSERT_TRUE(store.server.clear_table("门店短信"));
    ASSERT_TRUE(store.server.add_sms_quota("acct1", "总店", "1"));
    ASSERT_TRUE(reminder_settings::save(session(), ReminderKind::birthday, {"生日快乐，到店领蛋糕", "小店"}));
    ASSERT_TRUE(reminder_settings::save(session(), ReminderKind::expiry, {"您的会员卡即将到期", "小店"}));
    ASSERT_TRUE(store.add_members({{"1", "13800000001", "1990年6月12日", ""}, {"2", "13800000002", "1990年6月13日", ""}},
                                  kMemberFields));
    EXPECT_EQ(reminders::send(session(), kToday), 0);
    EXPECT_TRUE(reminded().isEmpty());
    EXPECT_TRUE(outbox().isEmpty());
    EXPECT_EQ(store.quota(), QStringLiteral("1"));

    ASSERT_TRUE(store.server.add_sms_quota("acct1", "总店", "5"));
    EXPECT_EQ(reminders::send(session(), kToday), 2);
    EXPECT_EQ(reminded().size(), 2);
    EXPECT_EQ(store.quota(), QStringLiteral("4"));
}

TEST_F(MemberReminders, TwoFrontDesksRemindANumberOnce) {
    ASSERT_TRUE(store.add_members({{"1", "13800000001", "1990年6月12日", ""}}, kMemberFields));
    StoreSession other = session();
    ASSERT_TRUE(request_record_set(other, command::login, {{"用户名", "boss"}, {"密码", "pw123"}}));
    ASSERT_NE(other.token, session().token);
    EXPECT_EQ(reminders::send(session(), kToday), 1);
    // The other desk read the reminded numbers before the first recorded its own: its operation is
    // refused whole, and the message is not queued again.
    WriteOperation late(other);
    late.add(command::add_birthday_reminded, {{"号码", "13800000001"}, {"年份", "2026年"}});
    late.add(command::send_reminder, {{"短信内容", percent_encode(kBirthdayText, false, true)}, {"号码", "13800000001"}});
    EXPECT_FALSE(late.commit());
    EXPECT_EQ(reminders::send(other, kToday), 0);
    EXPECT_EQ(outbox().size(), 1);
    EXPECT_EQ(store.quota(), QStringLiteral("99"));
}

TEST_F(MemberReminders, KindWithoutSignatureIsSkipped) {
    ASSERT_TRUE(reminder_settings::save(session(), ReminderKind::birthday, {"生日快乐，到店领蛋糕", ""}));
    ASSERT_TRUE(store.add_members({{"1", "13800000001", "1990年6月12日", "2026年6月12日"}}, kMemberFields));
    EXPECT_EQ(reminders::send(session(), kToday), 1);
    EXPECT_EQ(outbox(), (QList<QStringList>{{"13800000001", kExpiryText}}));
}

TEST_F(MemberReminders, OnlyTheStoredTextsGoOutAsReminders) {
    const struct {
        QString text;
        QString numbers;
        bool accepted;
    } cases[] = {{kBirthdayText, "13800000001", true},
                 {kExpiryText, "13800000001 13800000002", true},
                 {QStringLiteral("【小店】全场五折退订回复TD"), "13800000001", false},
                 {QString(), "13800000001", false},
                 {kBirthdayText, "13800000001,13800000002", false},
                 {kBirthdayText, "1380000000", false}};
    int queued = 0;
    for (const auto& c : cases) {
        WriteOperation operation(session());
        operation.add(command::send_reminder, {{"短信内容", percent_encode(c.text, false, true)}, {"号码", c.numbers}});
        // A comma never passes the request filter; the server refuses it as well.
        EXPECT_EQ(operation.commit().has_value(), c.accepted) << c.text.toStdString() << c.numbers.toStdString();
        queued += c.accepted ? int(c.numbers.count(u' ') + 1) : 0;
    }
    EXPECT_EQ(outbox().size(), queued);
}

TEST_F(MemberReminders, OfflineSendsNothing) {
    ASSERT_TRUE(store.add_members({{"1", "13800000001", "1990年6月12日", ""}}, kMemberFields));
    session().offline = true;
    EXPECT_EQ(reminders::send(session(), kToday), 0);
    session().offline = false;
    EXPECT_TRUE(outbox().isEmpty());
    // A server that cannot be reached is told.
    store.server.stop();
    const auto sent = reminders::send(session(), kToday);
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().message, kReminderConnectFailed);
}
