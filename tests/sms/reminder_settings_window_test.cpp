// The reminder settings window against the real server: saved after a received trial, replaced and
// cleared per kind, the count against the trial, the checks in order, the log lines.
#include "core/settings.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sms/message_composer.h"
#include "sms/reminder_settings_window.h"
#include "sms/trial_send_window.h"

#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/sms_test_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {
struct Kind {
    ReminderKind kind;
    QString content_field, signature_field, log_action, saved;
};
const QList<Kind> kKinds{
    {ReminderKind::welcome, "会员办理提醒", "会员办理提醒签名", "设置办理会员短信提醒", "会员办理提醒短信设置成功"},
    {ReminderKind::birthday, "会员生日提醒", "会员生日提醒签名", "设置会员生日短信提醒", "会员生日提醒短信设置成功"},
    {ReminderKind::expiry, "会员到期提醒", "会员到期提醒签名", "设置会员到期短信提醒", "会员到期提醒短信设置成功"},
};

// The trial window: a number typed, the trial sent, its arrival confirmed (or the window cancelled).
std::unique_ptr<QTimer> answer_trial(bool confirm) {
    return when_modal<TrialSendWindow>([confirm](TrialSendWindow* trial) {
        trial->mobile_field()->setText(QStringLiteral("13800000009"));
        trial->send_button()->click();
        if (confirm)
            trial->confirm_button()->click();
        else
            trial->cancel_button()->click();
    });
}

class ReminderSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(store.open(QStringLiteral("10")));
        qputenv("QELMAR_SMS_SUPPORT_CONTACT", "客服QQ 10000");
    }
    void TearDown() override {
        qunsetenv("QELMAR_SMS_SUPPORT_CONTACT");
        disconnect_server();
        program_session().offline = false;
    }
    StoreSession& session() { return program_session(); }
    // Texts typed and checked.
    static void type(ReminderSettingsWindow& window, ReminderKind kind, const QString& signature, const QString& content) {
        window.composer(kind)->set_texts(signature, content);
        window.composer(kind)->check_banned_words();
    }
    QStringList stored(const Kind& kind) const {
        return {store.server.rows("短信提醒表", {kind.content_field}).value(0).value(0),
                store.server.rows("门店短信", {kind.signature_field}).value(0).value(0)};
    }

    SmsTestStore store;
    MessageRecorder recorder;
};
} // namespace

TEST_F(ReminderSettingsTest, EachKindIsSavedReplacedAndClearedAlone) {
    ReminderSettingsWindow window(session());
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.content_field.toStdString());
        recorder.messages.clear();
        type(window, kind.kind, "小店", kind.content_field + "一");
        auto trial = answer_trial(true);
        window.save_button(kind.kind)->click();
        EXPECT_EQ(recorder.messages, QStringList{kind.saved});
        EXPECT_EQ(stored(kind), (QStringList{kind.content_field + "一", "小店"}));
        EXPECT_TRUE(window.save_button(kind.kind)->isEnabled());
    }
    // Replaced: one row per store still; the other kinds keep theirs.
    type(window, ReminderKind::birthday, "大店", "生日二");
    auto trial = answer_trial(true);
    window.save_reminder_texts(ReminderKind::birthday);
    EXPECT_EQ(store.server.rows("短信提醒表", {"会员办理提醒", "会员生日提醒", "会员到期提醒"}),
              (QList<QStringList>{{"会员办理提醒一", "生日二", "会员到期提醒一"}}));
    // Cleared, kind by kind.
    for (const Kind& kind : kKinds) {
        recorder.messages.clear();
        window.composer(kind.kind)->set_texts({}, {});
        window.save_reminder_texts(kind.kind);
        EXPECT_EQ(recorder.messages, QStringList{"已清空保存！默认不会发送！"});
        EXPECT_EQ(stored(kind), (QStringList{"", ""}));
    }
    EXPECT_EQ(store.server_log(), (QList<QStringList>{{"设置办理会员短信提醒", "0", "老板", "系统设置"},
                                                      {"设置会员生日短信提醒", "0", "老板", "系统设置"},
                                                      {"设置会员到期短信提醒", "0", "老板", "系统设置"},
                                                      {"设置会员生日短信提醒", "0", "老板", "系统设置"}}));
    // Four trials went out and were charged.
    EXPECT_EQ(store.outbox().size(), 4);
    EXPECT_EQ(store.quota(), QStringLiteral("6"));
    EXPECT_EQ(window.balance_label()->text(), QStringLiteral("短信余额：6条"));

    // Clearing a kind that is not set sends nothing and says the same.
    recorder.messages.clear();
    window.save_reminder_texts(ReminderKind::expiry);
    EXPECT_EQ(recorder.messages, QStringList{"已清空保存！默认不会发送！"});
}

TEST_F(ReminderSettingsTest, OpensWithTheStoredTextsCountAndPrice) {
    {
        ReminderSettingsWindow window(session());
        type(window, ReminderKind::expiry, "小店", "快到期了");
        auto trial = answer_trial(true);
        window.save_reminder_texts(ReminderKind::expiry);
    }
    ReminderSettingsWindow window(session());
    EXPECT_EQ(window.composer(ReminderKind::expiry)->signature(), QStringLiteral("小店"));
    EXPECT_EQ(window.composer(ReminderKind::expiry)->content(), QStringLiteral("快到期了"));
    EXPECT_EQ(window.composer(ReminderKind::expiry)->preview_field()->toPlainText(),
              QStringLiteral("【小店】快到期了退订回复TD"));
    EXPECT_TRUE(window.composer(ReminderKind::welcome)->content().isEmpty());
    EXPECT_EQ(window.balance_label()->text(), QStringLiteral("短信余额：9条"));
    EXPECT_EQ(window.price_label()->text(), QStringLiteral("短信价格：5分/条"));
    EXPECT_EQ(window.kind_tabs()->count(), 3);
}

TEST_F(ReminderSettingsTest, CountEqualToTheTrialPassesOneLessRefuses) {
    // 67 characters: one message.
    const QString content(57, QChar(u'好'));
    ASSERT_TRUE(store.server.add_sms_quota("acct1", "总店", "-9"));
    {
        ReminderSettingsWindow window(session());
        type(window, ReminderKind::welcome, "小店", content);
        auto trial = answer_trial(true);
        window.save_reminder_texts(ReminderKind::welcome);
        EXPECT_EQ(recorder.messages, QStringList{"会员办理提醒短信设置成功"});
        EXPECT_EQ(store.quota(), QStringLiteral("0"));
    }
    recorder.messages.clear();
    ReminderSettingsWindow window(session());
    type(window, ReminderKind::birthday, "小店", content);
    window.save_reminder_texts(ReminderKind::birthday);
    EXPECT_EQ(recorder.messages, QStringList{"短信条数不足，不能试发！"});
    EXPECT_EQ(stored(kKinds[1]), (QStringList{"", ""}));
}

TEST_F(ReminderSettingsTest, UnconfirmedTrialSavesNothing) {
    ReminderSettingsWindow window(session());
    type(window, ReminderKind::welcome, "小店", "欢迎光临");
    // The count falls when the trial goes out, not when its window opens.
    QStringList balances;
    auto trial = when_modal<TrialSendWindow>([&](TrialSendWindow* trial) {
        balances << window.balance_label()->text();
        trial->mobile_field()->setText(QStringLiteral("13800000009"));
        trial->send_button()->click();
        balances << window.balance_label()->text() << QString::number(trial->confirm_button()->isEnabled());
        trial->cancel_button()->click();
    });
    window.save_reminder_texts(ReminderKind::welcome);
    EXPECT_EQ(balances, (QStringList{"短信余额：10条", "短信余额：9条", "1"}));
    EXPECT_EQ(recorder.messages, QStringList{"试发短信未收到，不保存！请酌情修改或联系客服QQ 10000解决！"});
    EXPECT_EQ(stored(kKinds[0]), (QStringList{"", ""}));
    EXPECT_TRUE(store.server_log().isEmpty());
    // The trial itself went out and was charged; the window shows the server's count.
    EXPECT_EQ(store.outbox().size(), 1);
    EXPECT_EQ(window.balance_label()->text(), QStringLiteral("短信余额：9条"));
}

TEST_F(ReminderSettingsTest, ChecksRunInOrderAndKeepTheButtonRule) {
    const struct {
        QString signature, content;
        bool checked;
        QString message;
    } cases[] = {
        {"", "欢迎", true, "请输入短信签名！"},
        {"XX休闲会员", "欢迎", true, "请输入短信签名！"},
        {"xx休闲会所", "欢迎", true, "请输入短信签名！"},
        {"小店", "", true, "请输入短信内容！"},
        {"小店", "欢迎", false, "未通过屏蔽字检查！请点击检查屏蔽字！"},
        {"小店", "代开发票", true, "未通过屏蔽字检查！请点击检查屏蔽字！"},
    };
    ReminderSettingsWindow window(session());
    MessageRecorder watched([&window] { return window.save_button(ReminderKind::welcome); });
    for (const auto& c : cases) {
        watched.messages.clear();
        window.composer(ReminderKind::welcome)->set_texts(c.signature, c.content);
        if (c.checked)
            window.composer(ReminderKind::welcome)->check_banned_words();
        watched.messages.clear();
        window.save_reminder_texts(ReminderKind::welcome);
        EXPECT_EQ(watched.messages, QStringList{c.message}) << c.signature.toStdString() << c.content.toStdString();
    }
    // Past the banned-word check the button is off while a message shows.
    ASSERT_TRUE(store.server.add_sms_quota("acct1", "总店", "-10"));
    ReminderSettingsWindow empty_count(session());
    MessageRecorder button_watched([&empty_count] { return empty_count.save_button(ReminderKind::welcome); });
    type(empty_count, ReminderKind::welcome, "小店", "欢迎");
    button_watched.click_and_check(empty_count.save_button(ReminderKind::welcome));
    EXPECT_EQ(button_watched.messages, QStringList{"短信条数不足，不能试发！"});
    EXPECT_TRUE(store.outbox().isEmpty());
}

TEST_F(ReminderSettingsTest, TrialWindowAsksForAValidNumber) {
    const QString text = QStringLiteral("【小店】欢迎退订回复TD");
    TrialSendWindow trial(session(), text);
    const struct {
        QString mobile, message;
    } cases[] = {{"", "请输入手机号码！"}, {"  ", "请输入手机号码！"}, {"1380000000", "请输入正确的手机号码！"},
                 {"1380000000a", "请输入正确的手机号码！"}};
    for (const auto& c : cases) {
        recorder.messages.clear();
        trial.mobile_field()->setText(c.mobile);
        trial.send_trial();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_FALSE(trial.confirm_button()->isEnabled());
    }
    recorder.messages.clear();
    trial.mobile_field()->setText(QStringLiteral(" 13800000009 "));
    trial.send_trial();
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_TRUE(trial.confirm_button()->isEnabled());
    EXPECT_EQ(store.outbox(), (QList<QStringList>{{"13800000009", text, "1"}}));
    // The server refuses a trial the count does not cover.
    ASSERT_TRUE(store.server.add_sms_quota("acct1", "总店", "-9"));
    trial.send_trial();
    EXPECT_EQ(recorder.messages, QStringList{"短信条数不足，不能试发！"});
    trial.confirm_received();
    EXPECT_TRUE(trial.trial_received());
}

TEST_F(ReminderSettingsTest, OfflineTheWindowDoesNotOpen) {
    session().offline = true;
    open_reminder_settings_window(session());
    EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
}

TEST_F(ReminderSettingsTest, OutOfHoursNothingIsSaved) {
    SmsTestStore late;
    disconnect_server();
    ASSERT_TRUE(late.open(QStringLiteral("10"), QStringLiteral("2026-03-02 18:30:00")));
    ReminderSettingsWindow window(session());
    type(window, ReminderKind::welcome, "小店", "欢迎");
    window.save_reminder_texts(ReminderKind::welcome);
    EXPECT_EQ(recorder.messages, QStringList{"因营销短信需运营商审核，故短信发送时间为早9点至晚6点！目前超时无法发送！"});
    EXPECT_TRUE(late.outbox().isEmpty());
}
