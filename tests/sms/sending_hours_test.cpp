// The sending hours on the server's own clock (the server runs under faketime): the front desk's flag
// from server_hour, and the trial and mass sendings refused out of hours.
#include "core/sms_rules.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sms/network_time_store.h"
#include "sms/sms_send_store.h"

#include "support/qt_app.h"
#include "support/sms_test_store.h"

#include <gtest/gtest.h>

TEST(SendingHours, FlagFollowsTheServersHour) {
    test_application();
    const struct {
        const char* clock;
        bool out_of_hours;
    } cases[] = {{"2026-03-02 08:59:40", true}, {"2026-03-02 09:00:05", false},
                 {"2026-03-02 15:59:00", false}, {"2026-03-02 16:00:05", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        TestServer server;
        server.set_clock(QString::fromLatin1(c.clock));
        ASSERT_TRUE(open_test_store(server));
        network_time::fetch(program_session());
        EXPECT_EQ(network_time::out_of_hours(), c.out_of_hours);
        const auto hour = query_once(program_session(), command::server_hour);
        ASSERT_TRUE(hour);
        EXPECT_EQ(hour->field(QStringLiteral("小时")), QString::number(QString::fromLatin1(c.clock).mid(11, 2).toInt()));
        // No answer at all: out of hours.
        server.stop();
        network_time::fetch(program_session());
        EXPECT_TRUE(network_time::out_of_hours());
    }
}

TEST(SendingHours, TrialAndMassSendingAreRefusedOutOfHours) {
    test_application();
    SmsTestStore store;
    ASSERT_TRUE(store.open(QStringLiteral("100"), QStringLiteral("2026-03-02 20:30:00")));
    StoreSession& session = program_session();
    const QString text = QStringLiteral("【小店】周末八折退订回复TD");
    const auto trial = sms::send_trial(session, text, QStringLiteral("13800000000"));
    ASSERT_FALSE(trial);
    EXPECT_EQ(trial.error().message, kOutOfHoursMessage);
    const auto mass = sms::send_mass(session, QStringLiteral("pw123"),
                                        {text, QStringLiteral("周末八折"), {"13800000000", "13900000000"}, 2});
    ASSERT_FALSE(mass);
    EXPECT_EQ(mass.error().message, kOutOfHoursMessage);
    EXPECT_TRUE(store.outbox().isEmpty());
    EXPECT_EQ(store.quota(), QStringLiteral("100"));
    EXPECT_TRUE(store.server_log().isEmpty());
}
