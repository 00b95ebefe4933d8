// The mass sending against the real server and its gateway: the members' numbers page by page, a number
// file, the checks in order, the trial, the sending charged once and logged on both sides, refusals
// that send and charge nothing.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sms/message_composer.h"
#include "sms/sms_mass_send_window.h"
#include "sms/sms_send_store.h"
#include "sms/trial_send_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/sms_test_store.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kDone = QStringLiteral("短信发送完成，10分钟内客户会逐一收到！");
const QString kTrialMobile = QStringLiteral("13800000009");

std::unique_ptr<QTimer> answer_trial(bool confirm) {
    return when_modal<TrialSendWindow>([confirm](TrialSendWindow* trial) {
        trial->mobile_field()->setText(kTrialMobile);
        trial->send_button()->click();
        confirm ? trial->confirm_button()->click() : trial->cancel_button()->click();
    });
}

QStringList listed(const SmsMassSendWindow& window) {
    QStringList numbers;
    for (int row = 0; row < window.recipient_list()->count(); ++row)
        numbers << window.recipient_list()->item(row)->text();
    return numbers;
}

class MassSendingTest : public testing::Test {
protected:
    void SetUp() override { test_application(); }
    void TearDown() override { disconnect_server(); }
    // The store with the members' numbers and the count; the window's texts typed and checked.
    void open(const QString& quota, const QStringList& mobiles) {
        ASSERT_TRUE(store.open(quota));
        QList<QStringList> members;
        for (int i = 0; i < mobiles.size(); ++i)
            members << QStringList{QString::number(1000 + i), mobiles[i]};
        ASSERT_TRUE(store.add_members(members));
    }
    static void compose(SmsMassSendWindow& window, const QString& content, const QString& password = "pw123") {
        window.composer()->set_texts(QStringLiteral("小店"), content);
        window.composer()->check_banned_words();
        window.password_field()->setText(password);
    }
    StoreSession& session() { return program_session(); }

    SmsTestStore store;
    MessageRecorder recorder;
};
} // namespace

TEST_F(MassSendingTest, LoadsEveryMemberPageByPageAndLeavesOutWrongNumbers) {
    QStringList mobiles;
    for (int i = 0; i < 1201; ++i)
        mobiles << (i % 100 == 7 ? QStringLiteral("1390000") : QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')));
    open(QStringLiteral("50"), mobiles);
    const auto numbers = sms::member_mobile_numbers(session());
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->pages, 3);
    EXPECT_EQ(numbers->numbers.size(), 1189);
    EXPECT_EQ(numbers->invalid, 12);

    SmsMassSendWindow window(session());
    EXPECT_EQ(window.account_label()->text(), QStringLiteral("acct1"));
    EXPECT_EQ(window.balance_field()->text(), QStringLiteral("50"));
    EXPECT_EQ(window.price_label()->text(), QStringLiteral("5/分"));
    EXPECT_EQ(listed(window), numbers->numbers);
    EXPECT_EQ(window.recipient_count_field()->text(), QStringLiteral("1189"));
    EXPECT_EQ(window.invalid_label()->text(), QStringLiteral("已屏蔽:12条错误格式的手机号码"));
    window.composer()->set_texts(QStringLiteral("小店"), QString(58, QChar(u'好'))); // 68 characters: 2 each
    EXPECT_EQ(window.total_field()->text(), QStringLiteral("2378"));
    EXPECT_EQ(window.cost_field()->text(), QStringLiteral("10"));
    EXPECT_TRUE(recorder.messages.isEmpty());

    // The reload reads the count again and the list anew.
    ASSERT_TRUE(store.server.add_sms_quota("acct1", "总店", "7"));
    window.reload_button()->click();
    EXPECT_EQ(window.balance_field()->text(), QStringLiteral("57"));
    EXPECT_EQ(listed(window).size(), 1189);
}

TEST_F(MassSendingTest, NumberFileAddsItsValidNumbers) {
    open(QStringLiteral("10"), {"13800000001"});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("号码.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("13800000002\n1380000000\n 13800000003 \r\n13800000004\r\n138000000050\n\n");
    file.close();
    SmsMassSendWindow window(session());
    window.import_number_file(path);
    EXPECT_EQ(listed(window), (QStringList{"13800000001", "13800000002", "13800000003", "13800000004"}));
    EXPECT_EQ(window.invalid_label()->text(), QStringLiteral("已屏蔽:2条错误格式的手机号码"));
    EXPECT_EQ(window.recipient_count_field()->text(), QStringLiteral("4"));
    window.import_number_file(folder.filePath(QStringLiteral("没有.txt")));
    EXPECT_EQ(recorder.messages, QStringList{"号码文件无法读取"});
}

TEST_F(MassSendingTest, EveryNumberGetsTheMessageAndTheCountIsLoweredOnce) {
    // Two messages each: the trial and three members take exactly the count.
    const QStringList members{"13800000001", "13800000002", "13800000003"};
    open(QStringLiteral("8"), members);
    SmsMassSendWindow window(session());
    const QString content(58, QChar(u'好'));
    compose(window, content);
    auto trial = answer_trial(true);
    recorder.click_and_check(window.send_button());
    EXPECT_EQ(recorder.messages, QStringList{kDone});

    const QString text = QStringLiteral("【小店】") + content + QStringLiteral("退订回复TD");
    QList<QStringList> expected{{kTrialMobile, text, "2"}};
    for (const QString& mobile : members)
        expected << QStringList{mobile, text, "2"};
    EXPECT_EQ(store.outbox(), expected);
    EXPECT_EQ(store.quota(), QStringLiteral("0"));
    EXPECT_EQ(window.balance_field()->text(), QStringLiteral("0"));
    const QString tail = content + QStringLiteral("数量: 6");
    EXPECT_EQ(store.server_log(), (QList<QStringList>{{"短信群发:" + tail, "0", "老板", "短信群发"}}));
    EXPECT_EQ(local_rows(QStringLiteral("操作日志表"), {"行为", "金额", "操作员", "类型"}),
              (QList<QStringList>{{"短信群发-" + tail, "0", "老板", "短信群发"}}));
    ASSERT_TRUE(SmsTestStore::eventually([&] { return store.gateway_messages().size() == 4; }));
    QList<QStringList> delivered;
    for (const QStringList& row : expected)
        delivered << row.mid(0, 2);
    EXPECT_EQ(store.gateway_messages(), delivered);
}

TEST_F(MassSendingTest, ServerQueuesNothingTheCountDoesNotCover) {
    open(QStringLiteral("3"), {});
    const QString text = QStringLiteral("【小店】周末八折退订回复TD");
    const MassSending four{text, QStringLiteral("周末八折"), {"13800000001", "13800000002", "13800000003", "13800000004"}, 4};
    const auto refused = sms::send_mass(session(), QStringLiteral("pw123"), four);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, QStringLiteral("短信不足，请充值短信条数！"));
    EXPECT_TRUE(store.outbox().isEmpty());
    EXPECT_TRUE(store.server_log().isEmpty());
    EXPECT_TRUE(local_rows(QStringLiteral("操作日志表"), {"行为"}).isEmpty());
    const MassSending three{text, QStringLiteral("周末八折"), four.numbers.mid(0, 3), 3};
    EXPECT_TRUE(sms::send_mass(session(), QStringLiteral("pw123"), three));
    EXPECT_EQ(store.outbox().size(), 3);
    EXPECT_EQ(store.quota(), QStringLiteral("0"));

    // Without the manager's approval the server refuses the sending itself.
    ASSERT_TRUE(store.server.add_sms_quota("acct1", "总店", "10"));
    ASSERT_TRUE(request_record_set(session(), command::login, {{"用户名", "boss"}, {"密码", "pw123"}}));
    WriteOperation unapproved(session());
    unapproved.add(command::mass_send_message, {{"短信内容", "%41"}, {"号码", "13800000001"}});
    EXPECT_FALSE(unapproved.commit());
    const auto wrong = sms::send_mass(session(), QStringLiteral("nope"), three);
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message, QStringLiteral("管理密码输入错误！"));
    EXPECT_EQ(store.outbox().size(), 3);
}

TEST_F(MassSendingTest, RefusedContentSendsAndChargesNothing) {
    open(QStringLiteral("10"), {"13800000001", "13800000002"});
    for (const QString content : {QStringLiteral("sale AND more"), QStringLiteral("drop table now"), QStringLiteral("a,b"),
                                  QStringLiteral("it's"), QStringLiteral("a;b")}) {
        SCOPED_TRACE(content.toStdString());
        store.server.clear_table("短信发件箱");
        SmsMassSendWindow window(session());
        compose(window, content);
        auto trial = answer_trial(true);
        const QString before = store.quota();
        recorder.messages.clear();
        window.send_mass_message();
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(recorder.messages[0].startsWith(QStringLiteral("包含系统屏蔽字:  "))) << recorder.messages[0].toStdString();
        // Only the trial went out and was charged.
        EXPECT_EQ(store.outbox().size(), 1);
        EXPECT_EQ(store.quota(), QString::number(before.toInt() - 1));
        EXPECT_EQ(window.balance_field()->text(), store.quota());
    }
    EXPECT_TRUE(store.server_log().isEmpty());
}

TEST_F(MassSendingTest, ChecksRunInOrderBeforeTheTrial) {
    open(QStringLiteral("4"), {"13800000001", "13800000002"});
    struct Case {
        QString signature, content;
        bool checked;
        QString password;
        QString message;
    };
    const QList<Case> cases{
        {"小店", QString(393, QChar(u'好')), true, "pw123", "超过最大限度400字！"},
        {"", "周末八折", true, "pw123", "请输入短信签名！"},
        {"XX休闲会员", "周末八折", true, "pw123", "请输入短信签名！"},
        {"小店", "周末八折", false, "pw123", "内容包含屏蔽字，请检查！"},
        {"小店", "代开发票", true, "pw123", "内容包含屏蔽字，请检查！"},
        {"小店", QString(125, QChar(u'好')), true, "pw123", "短信不足，请充值短信条数！"},
        {"小店", "周末八折", true, "", "请输入管理密码！"},
        {"小店", "周末八折", true, "nope", "管理密码输入错误！"},
        {"小店", QString(57, QChar(u'好')), true, "pw123", "试发短信占用1条总发送量占用2大于总短信条数:2试发失败！"},
    };
    SmsMassSendWindow window(session());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        window.composer()->set_texts(c.signature, c.content);
        if (c.checked)
            window.composer()->check_banned_words();
        window.password_field()->setText(c.password);
        if (c.message.startsWith(QStringLiteral("试发")))
            window.balance_field()->setText(QStringLiteral("2"));
        recorder.messages.clear();
        window.send_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_TRUE(window.send_button()->isEnabled());
    }
    // No recipients: nothing to send.
    window.recipient_list()->clear();
    window.update_sms_counter();
    window.composer()->set_texts(QStringLiteral("小店"), QStringLiteral("周末八折"));
    window.composer()->check_banned_words();
    recorder.messages.clear();
    window.send_mass_message();
    EXPECT_EQ(recorder.messages, QStringList{"发送数量为0不能发送！"});
    EXPECT_TRUE(store.outbox().isEmpty());
}

TEST_F(MassSendingTest, CancelledTrialSendsNothingElse) {
    open(QStringLiteral("10"), {"13800000001"});
    SmsMassSendWindow window(session());
    compose(window, QStringLiteral("周末八折"));
    auto trial = answer_trial(false);
    window.send_mass_message();
    EXPECT_EQ(recorder.messages, QStringList{"已取消发送计划！"});
    EXPECT_EQ(store.outbox().size(), 1);
    EXPECT_EQ(window.balance_field()->text(), QStringLiteral("9"));
    EXPECT_TRUE(store.server_log().isEmpty());
}

TEST_F(MassSendingTest, OfflineTheWindowDoesNotOpen) {
    open(QStringLiteral("10"), {});
    session().offline = true;
    open_sms_mass_send_window(session());
    session().offline = false;
    EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
}
