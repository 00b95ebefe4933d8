// The merchant settlement window against the real qelmar-server, paid by the shop's methods: the
// checks, the 商家信息表 row with its takings and log line, the sums per merchant, online and offline
// with the replay, and the receipt.
#include "core/date_text.h"
#include "core/gbk_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "printing/receipt_layout.h"
#include "staff/settlement_payment_window.h"
#include "staff/settlement_store.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Settles merchant bills with the shop's own payment methods and checks that the merchant row, the
// day's takings and the log line are written together, on the server and in the local file. Bad
// input is tried through the window and again by calling the store function directly, because the
// two layers refuse separately and with different words. Most tests fill the boxes, click the
// settle button and read the recorded messages; a successful settlement shows none. Offline
// settlements go to the local file first and reach the server's tables when the queue is replayed.
const QString kMerchants = QStringLiteral("商家信息表");
const QStringList kMerchantFields{"日期", "商家名称", "票据号", "金额", "收银方式", "授权账号", "授权门店"};
// Five pairs of count and amount, one pair per payment method; expected rows follow this order.
const QStringList kDayFields{"现金笔数", "现金金额", "pos笔数", "pos金额", "团购笔数", "团购金额",
                             "支付宝笔数", "支付宝金额", "微信笔数", "微信金额"};
const QStringList kLogFields{"行为", "金额", "类型"};

QString today() { return date_text(QDate::currentDate()); }

class Settlements : public PrintingStoreTest {
protected:
    // An empty method clicks no button, leaving the choice as it was. The merchant is set as edit
    // text, so names that are not yet in the list can be entered too.
    void fill(SettlementPaymentWindow& window, const char* merchant, const char* ticket, const char* amount,
              const char* method) {
        window.merchant_box()->setEditText(QString::fromUtf8(merchant));
        window.ticket_box()->setText(QString::fromUtf8(ticket));
        window.amount_box()->setText(QString::fromUtf8(amount));
        if (*method)
            window.payment_button(QString::fromUtf8(method))->click();
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(Settlements, ChecksTheBoxesInOrder) {
    SettlementPaymentWindow window(session());
    // Each row spoils one box and fills the others properly, so the single message can only come
    // from that box. A missing amount has its own message; text, zero and a negative number share
    // another.
    const struct {
        const char *merchant, *ticket, *amount, *method, *message;
    } cases[] = {
        {"", "T1", "10", "现金", "请选择商家，如果没有请直接填写！"},
        {"甲店", "", "10", "现金", "票据号不能为空！"},
        {"甲店", "T1", "", "现金", "请填写金额！"},
        {"甲店", "T1", "abc", "现金", "金额填写错误！"},
        {"甲店", "T1", "0", "现金", "金额填写错误！"},
        {"甲店", "T1", "-5", "现金", "金额填写错误！"},
    };
    for (const auto& c : cases) {
        fill(window, c.merchant, c.ticket, c.amount, c.method);
        recorder.click_and_check(window.settle_button());
        EXPECT_EQ(recorder.messages, QStringList{QString::fromUtf8(c.message)}) << c.amount;
    }
    // Needs a fresh window: in the first one 现金 has already been clicked and would count as the
    // choice.
    SettlementPaymentWindow unpaid(session());
    fill(unpaid, "甲店", "T1", "10", "");
    recorder.click_and_check(unpaid.settle_button());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("请选择收银方式！")});
    EXPECT_TRUE(server.rows(kMerchants, kMerchantFields).isEmpty());
}

TEST_F(Settlements, TheHintTellsHowAMallRecordsItsMerchants) {
    SettlementPaymentWindow window(session());
    window.hint_button()->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    // The hint must come as a tip, not as an error or a question. Only the beginning and end of
    // its long text are compared.
    EXPECT_EQ(recorder.kinds[0], MessageKind::Tip);
    EXPECT_TRUE(recorder.messages[0].startsWith(QStringLiteral("对于大型商场采用统一收银的方式！")));
    EXPECT_TRUE(recorder.messages[0].endsWith(QStringLiteral("下次会有记录，无需二次录入！")));
}

TEST_F(Settlements, TheServerRefusesAmountsThatAreNoPositiveNumbers) {
    // A text that is no number is refused by the server's check of every money field; 0 by the settlement.
    for (const auto& [amount, refusal] : {std::pair{"abc", "金额输入错误！"}, std::pair{"-5", "金额输入错误！"},
                                          std::pair{"0", "金额填写错误！"}}) {
        // The window's checks are bypassed here. -5 gets the same refusal as abc, so the check of
        // money fields rejects a negative number too, while 0 passes that check and is stopped by
        // the next.
        const auto settled = settlements::settle_by_shop(session(), {"甲店", "T1", QString::fromUtf8(amount), "现金"});
        ASSERT_FALSE(settled) << amount;
        EXPECT_EQ(settled.error().message, QString::fromUtf8(refusal)) << amount;
    }
    EXPECT_TRUE(server.rows(kMerchants, kMerchantFields).isEmpty());
    EXPECT_TRUE(server.rows("账目数据", kDayFields).isEmpty());
}

TEST_F(Settlements, EachShopMethodBooksItsPairAndTheListSumsPerMerchant) {
    // Three rows placed straight into the server's table: one of today, one of 2020 and one of
    // another store. They bypass the settlement, so they add nothing to the takings or the local
    // file.
    ASSERT_TRUE(server.insert_row(kMerchants, kMerchantFields, {today(), "甲店", "T0", "5", "现金", "acct1", "总店"}));
    ASSERT_TRUE(server.insert_row(kMerchants, kMerchantFields, {"2020年1月1日", "乙店", "T9", "7", "现金", "acct1", "总店"}));
    ASSERT_TRUE(server.insert_row(kMerchants, kMerchantFields, {today(), "丙店", "T8", "9", "现金", "acct1", "别店"}));
    SettlementPaymentWindow window(session());
    // 丙店 is missing because its row belongs to another store. 乙店 is still offered although its row
    // is old, but that row's 7 is not summed, hence the 0.
    ASSERT_EQ(window.merchant_box()->count(), 2);
    EXPECT_EQ(list_rows(*window.merchant_list(), 2), (QList<QStringList>{{"甲店", "5"}, {"乙店", "0"}}));

    // The same ticket number T1 is used for all five, so a repeated ticket is no ground for
    // refusal. 丁店 is unknown beforehand and enters the list through its first settlement.
    const struct {
        const char *merchant, *method;
    } settlements[] = {{"甲店", "现金"}, {"甲店", "刷卡"}, {"丁店", "支付宝"}, {"乙店", "微信"}, {"乙店", "团购"}};
    for (const auto& s : settlements) {
        fill(window, s.merchant, "T1", "10", s.method);
        recorder.click_and_check(window.settle_button());
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u' ').toStdString();
        EXPECT_TRUE(window.ticket_box()->text().isEmpty() && window.amount_box()->text().isEmpty());
        EXPECT_TRUE(window.merchant_box()->currentText().isEmpty());
    }
    // 甲店 has 5 + 10 + 10 = 25, 乙店 has 0 + 10 + 10 = 20, and the new 丁店 comes last with 10.
    EXPECT_EQ(list_rows(*window.merchant_list(), 2), (QList<QStringList>{{"甲店", "25"}, {"乙店", "20"}, {"丁店", "10"}}));
    // All five settlements land in one row for the day, each raising only its own pair to one
    // payment of 10; 刷卡 is booked under the pos pair. The server and the local file must agree.
    const QList<QStringList> day{{"1", "10", "1", "10", "1", "10", "1", "10", "1", "10"}};
    EXPECT_EQ(server.rows("账目数据", kDayFields), day);
    EXPECT_EQ(local_rows("账目数据", kDayFields), day);
    // Only Alipay and WeChat payments get a detail row; cash, card and group-buying settlements
    // add none.
    EXPECT_EQ(server.rows("支付宝微信明细表", {"金额", "类型"}), (QList<QStringList>{{"10", "支付宝支付"}, {"10", "微信支付"}}));
    EXPECT_EQ(server.rows(kMerchants, kMerchantFields).last(), (QStringList{today(), "乙店", "T1", "10", "团购", "acct1", "总店"}));
    // The local file holds just the five settlements made here, without the three seeded rows.
    EXPECT_EQ(local_rows(kMerchants, kMerchantFields).size(), 5);
    // As on the server, the local entry names the method in its type, but its text has a hyphen
    // after 结算商家 in place of the colon.
    EXPECT_EQ(server.rows("操作日志表", kLogFields).first(),
              (QStringList{"结算商家:甲店 单据号:T1 结算金额:10", "10", "商家结算/现金"}));
    EXPECT_EQ(local_rows("操作日志表", kLogFields).first(),
              (QStringList{"结算商家-甲店 单据号:T1 结算金额:10", "10", "商家结算/现金"}));

    QFile copy(receipt_copy_path());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QString body = from_gbk(copy.readAll());
    // The copy starts with the fifth settlement, so each receipt replaces the one before. The time
    // itself is skipped by comparing the text before and after it.
    EXPECT_TRUE(body.startsWith(QStringLiteral("门店名称:总店\r\n********************************\r\n商家结算:    乙店\r\n"
                                               "结算票据号:    T1\r\n\r\n结算金额:    10\r\n\r\n时间: ")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("\r\n收银员: 老板\r\n感谢您的光临，祝您生活愉快\r\n\r\n"
                                             "********************************\r\n\r\n")));
    EXPECT_GT(QFileInfo(pdf_path()).size(), 0);
}

TEST_F(Settlements, OfflineSettlementsAreQueuedSummedLocallyAndReplayed) {
    session().offline = true;
    {
        // This window is closed before the next opens, so the sum seen there must come from stored
        // data and not from what the first window remembered.
        SettlementPaymentWindow window(session());
        fill(window, "甲店", "T1", "12.5", "现金");
        recorder.click_and_check(window.settle_button());
        EXPECT_TRUE(recorder.messages.isEmpty());
    }
    SettlementPaymentWindow reopened(session());
    // Still offline, so both the merchant and its sum are read from the local file.
    EXPECT_EQ(list_rows(*reopened.merchant_list(), 2), (QList<QStringList>{{"甲店", "12.5"}}));
    session().offline = false;
    // The session must be online again before the replay; Done means that the queue went through
    // without a refusal.
    EXPECT_EQ(synchronise_offline_queue(session()), SyncResult::Done);
    EXPECT_EQ(server.rows(kMerchants, kMerchantFields), (QList<QStringList>{{today(), "甲店", "T1", "12.5", "现金", "acct1", "总店"}}));
    // One payment of 12.5: the replay books the takings once and keeps the decimal part.
    EXPECT_EQ(server.rows("账目数据", {"现金笔数", "现金金额"}), (QList<QStringList>{{"1", "12.5"}}));
    EXPECT_EQ(server.rows("操作日志表", kLogFields), (QList<QStringList>{{"结算商家:甲店 单据号:T1 结算金额:12.5", "12.5", "商家结算/现金"}}));
}
