// The long-term locker rental against the real qelmar-server: the checks, the rental with its takings,
// detail line and log as one operation, online and offline with the replay, and the receipt.
#include "core/date_text.h"
#include "core/gbk_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "lockers/locker_store.h"
#include "lockers/long_term_rental_window.h"
#include "printing/locker_rental_receipt.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kLockers = QStringLiteral("储物柜管理表");
const QString kLog = QStringLiteral("操作日志表");
const QStringList kLockerFields{"柜子编号", "租赁日期", "柜子状态", "租赁人", "租赁期限", "收取租金", "授权账号", "授权门店"};
// The day line keeps a count and an amount for each payment method; the tests here need just the
// cash and the Alipay pair.
const QStringList kDayFields{"日期", "现金笔数", "现金金额", "支付宝笔数", "支付宝金额"};
const QStringList kDetailFields{"金额", "类型"};
const QStringList kLogFields{"行为", "金额", "类型"};

QString today() { return date_text(QDate::currentDate()); }

// Every test starts with lockers 1, 2 and 3 free, in the server's table and in the local one
// alike, so an online and an offline rental begin from the same state.
class LockerRental : public PrintingStoreTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp returns only from that function; the macro makes
        // this one return too, before it uses the server.
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        // The order of insertion counts: later checks take the first server row for locker 1 and
        // the second for locker 2.
        for (const char* number : {"1", "2", "3"}) {
            const QStringList row{number, "", kLockerFree, "", "", "", "acct1", "总店"};
            ASSERT_TRUE(server.insert_row(kLockers, kLockerFields, row));
            ASSERT_TRUE(seed_local_row(kLockers, kLockerFields, row));
        }
    }

    // Enters the values as a cashier would, by text and by a click on the payment button. An empty
    // method clicks nothing, so the choice stays open.
    void fill(LongTermRentalWindow& window, const char* renter, const char* term, const char* amount, const char* method) {
        window.renter_box()->setText(QString::fromUtf8(renter));
        window.term_box()->setText(QString::fromUtf8(term));
        window.amount_box()->setText(QString::fromUtf8(amount));
        if (*method)
            window.payment_button(QString::fromUtf8(method))->click();
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(LockerRental, ChecksTheBoxesInOrder) {
    // Each row spoils a single input and leaves the others valid, so the message can only come
    // from that one. The terms show two refusals: 0 and 0.5 lie below one day and get the minimum
    // message, while 1.5 is long enough but not whole and gets the message that asks for a term
    // such as 20.
    const struct {
        const char *renter, *term, *amount, *method, *message;
        // Accessor of the box that must hold the focus after the refusal. It is nullptr in the
        // last row, where the payment method is missing and no box is to blame.
        QLineEdit* (LongTermRentalWindow::*box)() const;
    } cases[] = {
        {"张三", "0", "30", "现金", "办理期限最小1天！", &LongTermRentalWindow::term_box},
        {"张三", "0.5", "30", "现金", "办理期限最小1天！", &LongTermRentalWindow::term_box},
        {"", "20", "30", "现金", "请填写姓名/手机号/或会员卡号等记录信息！", &LongTermRentalWindow::renter_box},
        {"张三", "", "30", "现金", "请填写办理期限，例如20天！", &LongTermRentalWindow::term_box},
        {"张三", "abc", "30", "现金", "请填写办理期限，例如20天！", &LongTermRentalWindow::term_box},
        {"张三", "1.5", "30", "现金", "请填写办理期限，例如20天！", &LongTermRentalWindow::term_box},
        {"张三", "20", "", "现金", "请填写办理佣金，如免费请写入0！", &LongTermRentalWindow::amount_box},
        {"张三", "20", "abc", "现金", "金额填写错误！", &LongTermRentalWindow::amount_box},
        {"张三", "20", "-1", "现金", "金额填写错误！", &LongTermRentalWindow::amount_box},
        {"张三", "20", "30", "", "请选择收银方式！", nullptr},
    };
    for (const auto& c : cases) {
        // A new window for each row, so that no text or payment choice carries over from the row
        // before.
        LongTermRentalWindow window(session(), "1", today());
        window.show();
        fill(window, c.renter, c.term, c.amount, c.method);
        recorder.click_and_check(window.rent_button());
        EXPECT_EQ(recorder.messages, QStringList{QString::fromUtf8(c.message)}) << c.term << c.amount;
        if (c.box)
            EXPECT_EQ(window.focusWidget(), (window.*c.box)()) << c.message;
    }
    // None of the ten refusals may have changed a locker on the server.
    EXPECT_EQ(server.rows(kLockers, {"柜子状态"}), (QList<QStringList>{{kLockerFree}, {kLockerFree}, {kLockerFree}}));
}

// Rents lockers 2 and 3 in turn, first without and then with the counterfoil. The takings are
// checked after both, so the sums show that the second rental was added to the same day line.
TEST_F(LockerRental, AnAlipayRentalBooksTheTakingsAndPrintsTheReceipt) {
    for (const QString stub : {"否", "是"}) {
        session().stub_flag = stub;
        const QString number = stub == QStringLiteral("否") ? QStringLiteral("2") : QStringLiteral("3");
        LongTermRentalWindow window(session(), number, today());
        fill(window, "张三", "20", "30", "支付宝");
        recorder.click_and_check(window.rent_button());
        EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("长租柜办理成功！")});
        const QStringList locker{number, today(), kLockerUsed, "张三", "20", "30", "acct1", "总店"};
        EXPECT_TRUE(server.rows(kLockers, kLockerFields).contains(locker));
        EXPECT_TRUE(local_rows(kLockers, kLockerFields).contains(locker));

        QFile copy(receipt_copy_path());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        const QString body = from_gbk(copy.readAll());
        // The receipt is compared in two parts, before and after the printed time, because the
        // time differs from run to run.
        EXPECT_TRUE(body.startsWith(QStringLiteral("门店名称:总店\r\n********************************\r\n办理租赁柜:    \r\n"
                                                   "办理的柜子编号:    %1\r\n\r\n办理人:    张三\r\n办理期限:    20天\r\n"
                                                   "办理金额:    30元\r\n时间: ").arg(number)));
        EXPECT_TRUE(body.contains(QStringLiteral("\r\n收银员: 老板\r\n感谢您的光临，祝您生活愉快\r\n\r\n"
                                                 "********************************\r\n\r\n")));
        EXPECT_EQ(body.contains(QStringLiteral("以下为复联存根")), stub == QStringLiteral("是"));
        EXPECT_GT(QFileInfo(pdf_path()).size(), 0);
    }
    // Two rentals at 30 give a count of 2 and a sum of 60 in the Alipay columns. The cash columns
    // stay blank rather than 0, since nothing was booked there.
    const QList<QStringList> day{{today(), "", "", "2", "60"}};
    EXPECT_EQ(server.rows("账目数据", kDayFields), day);
    EXPECT_EQ(local_rows("账目数据", kDayFields), day);
    // The detail table gets a line per rental, never the sum.
    EXPECT_EQ(server.rows("支付宝微信明细表", kDetailFields), (QList<QStringList>{{"30", "支付宝支付"}, {"30", "支付宝支付"}}));
    EXPECT_EQ(server.rows(kLog, kLogFields).first(),
              (QStringList{"办理长租柜:2 姓名:张三 期限:20天 金额:30", "30", "办理租赁柜/支付宝"}));
    // After an online rental the local log has a hyphen behind the action where the server's log
    // has a colon.
    EXPECT_EQ(local_rows(kLog, kLogFields).first(),
              (QStringList{"办理长租柜-2 姓名:张三 期限:20天 金额:30", "30", "办理租赁柜/支付宝"}));
}

TEST_F(LockerRental, OfflineTheRentalIsOneQueuedOperationReplayedWhole) {
    session().offline = true;
    LongTermRentalWindow window(session(), "1", today());
    fill(window, "李四", "10", "0", "现金");
    recorder.click_and_check(window.rent_button());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("长租柜办理成功！")});
    // Offline the local line is written with the colon, in the form the server will log on replay.
    EXPECT_EQ(local_rows(kLog, kLogFields), (QList<QStringList>{{"办理长租柜:1 姓名:李四 期限:10天 金额:0", "0", "办理租赁柜/现金"}}));
    // The first rental has already marked the locker as used in the local data, so a second one is
    // refused while still offline.
    EXPECT_EQ(lockers::rent_long_term(session(), {"1", today(), "王五", "5", "1", "现金"}).error().message,
              QStringLiteral("错误！已被使用！"));

    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()), SyncResult::Done);
    const QStringList locker{"1", today(), kLockerUsed, "李四", "10", "0", "acct1", "总店"};
    EXPECT_EQ(server.rows(kLockers, kLockerFields).first(), locker);
    // A rental for 0 still counts as one cash payment, with the sum 0, while the Alipay columns
    // stay blank.
    EXPECT_EQ(server.rows("账目数据", kDayFields), (QList<QStringList>{{today(), "1", "0", "", ""}}));
    // A single line shows that the refused second rental was not replayed.
    EXPECT_EQ(server.rows(kLog, kLogFields), (QList<QStringList>{{"办理长租柜:1 姓名:李四 期限:10天 金额:0", "0", "办理租赁柜/现金"}}));
}

TEST_F(LockerRental, TheServerRefusesAUsedLockerAndBadValues) {
    // A short rental also takes the locker, so the long rental below must fail although its values
    // are valid.
    ASSERT_TRUE(lockers::change(session(), LockerChange::rent_short, "1"));
    EXPECT_EQ(lockers::rent_long_term(session(), {"1", today(), "王五", "5", "1", "现金"}).error().message,
              QStringLiteral("错误！已被使用！"));
    const struct {
        const char *renter, *term, *amount, *message;
    } refusals[] = {{"", "5", "1", "请填写姓名/手机号/或会员卡号等记录信息！"}, {"王五", "0", "1", "办理期限最小1天！"},
                    {"王五", "1.5", "1", "请填写办理期限，例如20天！"}, {"王五", "abc", "1", "请填写办理期限，例如20天！"},
                    {"王五", "5", "-1", "金额填写错误！"}, {"王五", "5", "x", "金额填写错误！"}};
    // These calls go past the window and its checks, and must still be refused with the same texts
    // that the window shows.
    for (const auto& refusal : refusals) {
        const auto rented = lockers::rent_long_term(session(), {"2", today(), refusal.renter, refusal.term, refusal.amount, "现金"});
        ASSERT_FALSE(rented) << refusal.term << refusal.amount;
        EXPECT_EQ(rented.error().message, QString::fromUtf8(refusal.message));
    }
    EXPECT_TRUE(server.rows("账目数据", kDayFields).isEmpty());
    EXPECT_EQ(server.rows(kLockers, {"柜子状态"})[1], QStringList{kLockerFree});
}
