// A login that lasts while the desk works, against the real qelmar-server: the server ends a session
// only after its lifetime without a request, and a request the server refuses for want of a session
// brings the login window back for the same operator, then goes out once more.
#include "app/login_store.h"
#include "app/login_window.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"

#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

namespace {
constexpr int kLifetimeSeconds = 4;
const QStringList kLogFields{"行为"};

class SessionRenewal : public testing::Test {
protected:
    void SetUp() override {
        qputenv("QELMAR_SERVER_SESSION_SECONDS", QByteArray::number(kLifetimeSeconds)); // read as the server starts
        const bool started = server.start();
        qunsetenv("QELMAR_SERVER_SESSION_SECONDS");
        ASSERT_TRUE(started);
        ASSERT_TRUE(server.add_staff("acct1", "总店", "boss", "老板", "管理", "pw123"));
        use_test_store(server, "acct1", "总店");
        ASSERT_TRUE(ensure_data_folders() && define_local_tables());
        ASSERT_TRUE(login::log_in(session(), "boss", "pw123"));
    }
    void TearDown() override {
        set_session_renewal(nullptr);
        disconnect_server();
    }
    static StoreSession& session() { return program_session(); }
    Result<RecordSet> ask() { return request_record_set(session(), command::staff_names); }
    Result<void> write_log_line(const QString& action) {
        WriteOperation operation(session());
        operation.add_text(log_line(action));
        return operation.commit();
    }
    QList<QStringList> log_lines() const { return server.rows(table_names::operation_log, kLogFields); }

    QApplication& app = test_application();
    TestServer server;
    MessageRecorder recorder;
};

// Lets the clock pass the moment, window events running.
void wait_until(const QDeadlineTimer& moment) {
    while (!moment.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}
} // namespace

TEST_F(SessionRenewal, AUsedSessionLivesOnAndAnIdleOneEnds) {
    QElapsedTimer used;
    used.start();
    // Requests a fifth of a second apart, for more than twice the lifetime counted from the login.
    while (used.elapsed() < 2 * kLifetimeSeconds * 1000 + 1000) {
        const auto reply = ask();
        ASSERT_TRUE(reply) << "after " << used.elapsed() << " ms of use: " << reply.error().message.toStdString();
        QThread::msleep(200);
    }
    wait_until(QDeadlineTimer((kLifetimeSeconds + 1) * 1000));
    const auto idle = ask();
    ASSERT_FALSE(idle) << "a session idle for longer than its lifetime still answered";
    EXPECT_EQ(idle.error().message, kLoginNeededMessage);
}

TEST_F(SessionRenewal, AnEndedSessionAsksTheSameOperatorAgainAndSendsTheWriteOnce) {
    set_session_renewal(renew_operator_login);
    ASSERT_TRUE(send_without_reply(session(), command::exit_notice)); // the server ends the session
    const QString ended = session().token;

    int asked = 0;
    const auto login = when_modal<LoginWindow>([&asked](LoginWindow* window) {
        ++asked;
        EXPECT_EQ(window->account_field()->text(), QStringLiteral("boss"));
        EXPECT_TRUE(window->account_field()->isReadOnly());
        window->password_field()->setText(QStringLiteral("pw123"));
        window->login_button()->click();
    });
    ASSERT_TRUE(write_log_line(QStringLiteral("续登后")));
    EXPECT_EQ(asked, 1);
    EXPECT_NE(session().token, ended);
    EXPECT_EQ(log_lines(), (QList<QStringList>{{"续登后"}}));
    EXPECT_TRUE(ask()) << "the new session serves the next request without asking";
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

TEST_F(SessionRenewal, AnOperatorWhoDoesNotLogInAgainIsToldOnceAndNothingIsWritten) {
    set_session_renewal(renew_operator_login);
    ASSERT_TRUE(send_without_reply(session(), command::exit_notice));
    const auto login = when_modal<LoginWindow>([](LoginWindow* window) { window->reject(); });
    const auto refused = write_log_line(QStringLiteral("未续登"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, kLoginNeededMessage);
    EXPECT_TRUE(log_lines().isEmpty());
}
