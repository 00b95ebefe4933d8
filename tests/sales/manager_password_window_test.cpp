// The manager-password gate against the real qelmar-server: each opening starts unverified, an empty
// or wrong password keeps it open, only a confirmed one passes, offline it refuses at once.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sales/manager_password_window.h"

#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString kEmpty = QStringLiteral("请输入管理密码！");
const QString kWrong = QStringLiteral("管理密码输入错误！");
const QString kNotConfirmed = QStringLiteral("密码验证错误！删除失败");
const QString kOffline = QStringLiteral("断网情况下不支持此功能！");

enum class Press { enter, ok, cancel };
struct Step {
    const char* password;
    Press press;
    bool stays_open;
};
struct Opening {
    QList<Step> steps;
    bool passed;
};

// Runs the steps in the gate once it opens; each step checks whether the gate is still open after it.
[[nodiscard]] std::unique_ptr<QTimer> act_in_gate(const QList<Step>& steps) {
    return when_modal<ManagerPasswordWindow>([steps](ManagerPasswordWindow* gate) {
        EXPECT_TRUE(gate->password_field()->text().isEmpty());
        for (const Step& step : steps) {
            gate->password_field()->setText(QString::fromUtf8(step.password));
            if (step.press == Press::enter)
                QTest::keyClick(gate->password_field(), Qt::Key_Return);
            else
                (step.press == Press::ok ? gate->ok_button() : gate->cancel_button())->click();
            EXPECT_EQ(gate->isVisible(), step.stays_open) << step.password;
        }
        if (gate->isVisible())
            gate->reject();
    });
}
} // namespace

TEST(ManagerPasswordGate, OnlyAConfirmedPasswordOfThisOpeningPasses) {
    QApplication& app = test_application();
    (void)app;
    TestServer server;
    ASSERT_TRUE(open_test_store(server));
    StoreSession& session = program_session();
    const struct {
        const char* what;
        bool offline;
        QList<Opening> openings;
        QStringList messages;
    } cases[] = {
        {"empty", false, {{{{"", Press::enter, true}, {"", Press::ok, true}, {"", Press::cancel, false}}, false}},
         {kEmpty, kEmpty, kNotConfirmed}},
        {"wrong then right", false, {{{{"nope", Press::enter, true}, {"pw123", Press::ok, false}}, true}}, {kWrong}},
        {"right by enter", false, {{{{"pw123", Press::enter, false}}, true}}, {}},
        {"cancel after wrong", false, {{{{"nope", Press::ok, true}, {"", Press::cancel, false}}, false}},
         {kWrong, kNotConfirmed}},
        {"offline", true, {{{}, false}}, {kOffline, kNotConfirmed}},
        {"second opening after a success", false,
         {{{{"pw123", Press::ok, false}}, true}, {{{"", Press::cancel, false}}, false}}, {kNotConfirmed}},
    };
    for (const auto& c : cases) {
        session.offline = c.offline;
        MessageRecorder recorder;
        for (const Opening& opening : c.openings) {
            const auto watch = c.offline ? nullptr : act_in_gate(opening.steps);
            EXPECT_EQ(admin_gate_passed(session), opening.passed) << c.what;
        }
        EXPECT_EQ(recorder.messages, c.messages) << c.what;
        disconnect_server();
    }
    session.offline = false;
}
