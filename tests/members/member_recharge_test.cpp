// The member recharge end to end against the real qelmar-server: the window's checks, the card as the
// server raises it, the takings and records, two desks at once, offline with the replay, the receipt.
#include "core/date_text.h"
#include "core/gbk_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "members/card_renewal_store.h"
#include "members/recharge_window.h"
#include "printing/receipt_layout.h"

#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
// The order of the nine values in each row given to add_member().
const QStringList kMemberFields{"卡号", "卡名称", "卡类型", "到期日期", "包含项目", "卡片余额", "积分", "授权账号", "授权门店"};
// The expected consumption rows are built in this order, so a change here must be made in those
// literals too.
const QStringList kConsumptionFields{"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员",
                                     "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};

QString today() { return date_text(QDate::currentDate()); }

// Based on the printing fixture because a recharge also writes a receipt, which several tests read
// back.
class MemberRecharge : public PrintingStoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        // Card 2001 starts with balance 100 and 5 points, the base of the sums below. Card 2002
        // has both empty, to test how missing numbers are counted.
        add_member({"2001", "储值卡B", "储值卡", "2030年1月1日", "A:3&丨", "100", "5", "acct1", "总店"});
        add_member({"2002", "次卡A", "次卡", "2029年5月5日", "A:9&丨", "", "", "acct1", "总店"});
        // Another store's namesake, never touched.
        add_member({"2001", "储值卡B", "储值卡", "2030年1月1日", "", "7", "0", "acct1", "别店"});
    }

    // Writes the server and the local table alike, so a later difference between them comes from
    // the recharge.
    void add_member(const QStringList& values) {
        ASSERT_TRUE(server.insert_row(kMembers, kMemberFields, values));
        ASSERT_TRUE(seed_local_row(kMembers, kMemberFields, values));
    }
    // 卡片余额 and 积分 of the store's card.
    static QStringList card_of(const QList<QStringList>& rows, const QString& number) {
        // Expects the columns card, balance, points, store. The row 2001, 100, 5, 总店 gives 100, 5;
        // the store test passes over the namesake with balance 7.
        for (const QStringList& row : rows)
            if (row[0] == number && row[3] == QStringLiteral("总店"))
                return row.mid(1, 2);
        // No such card gives an empty list, which fails a comparison with expected values instead
        // of passing unnoticed.
        return {};
    }
    // The columns asked for here and in local_card() must keep the order that card_of() reads by
    // position.
    QStringList server_card(const QString& number) {
        return card_of(server.rows(kMembers, {"卡号", "卡片余额", "积分", "授权门店"}), number);
    }
    QStringList local_card(const QString& number) {
        return card_of(local_rows(kMembers, {"卡号", "卡片余额", "积分", "授权门店"}), number);
    }
    // Fills the window and presses "充值"; bonus empty = "不赠送积分".
    std::unique_ptr<RechargeWindow> recharge(const QString& number, const QString& amount, const QString& bonus,
                                             const QString& method) {
        // The window is handed back so that the caller can look at its result after the recharge.
        auto window = std::make_unique<RechargeWindow>(session(), number);
        window->amount_field()->setText(amount);
        if (!bonus.isEmpty()) {
            window->bonus_button()->setChecked(true);
            window->bonus_field()->setText(bonus);
        }
        if (!method.isEmpty())
            window->payment_button(method)->click();
        // Goes through the button, while other tests call the window's recharge() directly.
        window->recharge_button()->click();
        return window;
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(MemberRecharge, EachMethodRaisesTheCardAndBooksItsTakings) {
    struct Case {
        // count_field and sum_field name the columns of the day's takings that belong to the
        // method. An empty detail means that no row is expected in 支付宝微信明细表.
        QString method, amount, bonus, count_field, sum_field, detail;
    };
    // The five recharges hit the same card in turn, so the balance runs 100, 150, 170.5, 200.5,
    // 240.5, 300.5 and the points 5, 15, 15, 18, 18, 20.
    const QList<Case> cases{
        {"现金", "50", "10", "现金笔数", "现金金额", ""},
        {"刷卡", "20.5", "", "pos笔数", "pos金额", ""},
        {"支付宝", "30", "3", "支付宝笔数", "支付宝金额", "支付宝支付"},
        {"微信", "40", "", "微信笔数", "微信金额", "微信支付"},
        {"团购", "60", "2", "团购笔数", "团购金额", ""},
    };
    double balance = 100, points = 5;
    QList<QStringList> consumption, log, local_log, details;
    for (const Case& c : cases) {
        recorder.messages.clear();
        const auto window = recharge("2001", c.amount, c.bonus, c.method);
        ASSERT_EQ(recorder.messages, QStringList{kRechargedMessage}) << c.method.toStdString();
        EXPECT_EQ(window->result(), QDialog::Accepted);
        balance += c.amount.toDouble();
        // An empty bonus converts to 0, so the points stay where they are.
        points += c.bonus.toDouble();
        // Numbers are compared as stored text, without trailing zeros: 170.5 and 150.
        const QStringList card{QString::number(balance), QString::number(points)};
        EXPECT_EQ(server_card("2001"), card) << c.method.toStdString();
        EXPECT_EQ(local_card("2001"), card) << c.method.toStdString();
        // Each method occurs once, so its count is 1 and its sum is the amount as entered.
        const QStringList day{today(), "1", c.amount};
        // Exactly one row is expected after each recharge, so the day's takings gather in a single
        // row across the methods.
        EXPECT_EQ(server.rows("账目数据", {"日期", c.count_field, c.sum_field}), QList<QStringList>{day});
        EXPECT_EQ(local_rows("账目数据", {"日期", c.count_field, c.sum_field}), QList<QStringList>{day});
        const QString bonus = c.bonus.isEmpty() ? QStringLiteral("0") : c.bonus;
        // The card's remaining items are copied unchanged into the record, next to the balance
        // after the recharge; a recharge without bonus is recorded with 0 points.
        consumption << QStringList{"2001", today(), "充值会员卡", c.amount, "A:3&丨", QString::number(balance), bonus,
                                   "老板", "acct1", "总店"};
        // The server's entry has a colon after 会员充值 and the local one a hyphen, so two expected
        // lists are kept. The type carries the payment method, as in 会员充值/现金.
        log << QStringList{"会员充值:金额:" + c.amount + "  会员卡号:2001", c.amount, "老板", "会员充值/" + c.method, "acct1", "总店"};
        local_log << QStringList{"会员充值-金额:" + c.amount + "  会员卡号:2001", c.amount, "老板", "会员充值/" + c.method,
                                 "acct1", "总店"};
        if (!c.detail.isEmpty())
            details << QStringList{c.amount, c.detail};
    }
    // Compared after the loop as whole tables, so a missing, doubled or misplaced record fails
    // here.
    EXPECT_EQ(server.rows("会员消费明细表", kConsumptionFields), consumption);
    EXPECT_EQ(local_rows("会员消费明细表", kConsumptionFields), consumption);
    EXPECT_EQ(server.rows("操作日志表", kLogFields), log);
    EXPECT_EQ(local_rows("操作日志表", kLogFields), local_log);
    EXPECT_EQ(server.rows("支付宝微信明细表", {"金额", "类型"}), details);
    EXPECT_EQ(local_rows("支付宝微信明细表", {"金额", "类型"}), details);
    // The other store's 2001 was inserted last and must still hold 7.
    EXPECT_EQ(server.rows(kMembers, {"卡片余额", "授权门店"}).last(), (QStringList{"7", "别店"}));
    // The receipt of the last recharge, with the card as the server left it.
    const QString receipt = from_gbk(file_bytes(receipt_copy_path()));
    EXPECT_TRUE(receipt.contains(QStringLiteral("********************************\r\n充值会员卡号:    2001\r\n充值金额:    60\r\n\r\n"
                                                "卡片余额:    300.5\r\n到期日期:    2030年1月1日\r\n时间: ")))
        << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("收银员: 老板\r\n感谢您的光临，祝您生活愉快\r\n\r\n")));
    EXPECT_FALSE(receipt.contains(QStringLiteral("裁剪线")));
    // A missing file also reports size 0, so this covers both that the PDF exists and that it has
    // content.
    EXPECT_GT(QFileInfo(pdf_path()).size(), 0);
}

TEST_F(MemberRecharge, ChecksInOrderWriteNothing) {
    // The field refused has the focus; a missing payment method is no field.
    using Field = QLineEdit* (RechargeWindow::*)() const;
    const Field amount = &RechargeWindow::amount_field, bonus = &RechargeWindow::bonus_field;
    struct Case {
        QString amount, bonus, method, message;
        bool bonus_shown;
        Field refused;
    };
    // The cases with a bad amount have a payment method, and the one without a method has a good
    // amount and bonus, so one thing is wrong at a time.
    const QList<Case> cases{
        {"0", "", "现金", "金额输入错误！", false, amount},
        {"", "", "现金", "金额输入错误！", false, amount},
        {"-5", "", "现金", "金额输入错误！", false, amount},
        {"abc", "", "现金", "金额输入错误！", false, amount},
        {"10", "", "现金", "请输入赠送的积分！", true, bonus},
        {"10", "0", "现金", "请正确输入积分！", true, bonus},
        {"10", "x", "现金", "请正确输入积分！", true, bonus},
        {"10", "5", "", "请选择收银方式！", true, nullptr},
    };
    for (const Case& c : cases) {
        RechargeWindow window(session(), "2001");
        window.show();
        window.amount_field()->setText(c.amount);
        window.bonus_button()->setChecked(c.bonus_shown);
        window.bonus_field()->setText(c.bonus);
        if (!c.method.isEmpty())
            window.payment_button(c.method)->click();
        recorder.messages.clear();
        window.recharge();
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.amount.toStdString() << "/" << c.bonus.toStdString();
        if (c.refused) {
            EXPECT_EQ(window.focusWidget(), (window.*c.refused)()) << c.message.toStdString();
        }
        // The button must work again after a refusal, so that the entry can be corrected and sent
        // from the same window.
        EXPECT_TRUE(window.recharge_button()->isEnabled());
        EXPECT_NE(window.result(), QDialog::Accepted);
    }
    // The card deleted after the window opened.
    RechargeWindow window(session(), "9999");
    // Card 9999 is not stored at all, which for the server is the same as a card deleted in the
    // meantime.
    window.amount_field()->setText("10");
    window.payment_button("现金")->click();
    recorder.messages.clear();
    window.recharge();
    EXPECT_EQ(recorder.messages, QStringList{kCardGoneMessage});
    // These checks count for the eight refusals and the vanished card together: no record, no
    // takings, no log entry, and card 2001 as seeded.
    EXPECT_TRUE(server.rows("会员消费明细表", kConsumptionFields).isEmpty());
    EXPECT_TRUE(server.rows("账目数据", {"日期"}).isEmpty());
    EXPECT_TRUE(server.rows("操作日志表", kLogFields).isEmpty());
    EXPECT_EQ(server_card("2001"), (QStringList{"100", "5"}));
}

TEST_F(MemberRecharge, AHiddenBonusGivesNoPoints) {
    RechargeWindow window(session(), "2002");
    window.bonus_button()->setChecked(true);
    EXPECT_FALSE(window.bonus_field()->isHidden());
    // The 99 stays behind in the field when it is hidden. The bonus has to follow the chosen
    // button, not the text, or these points would be booked.
    window.bonus_field()->setText("99");
    window.no_bonus_button()->setChecked(true);
    EXPECT_TRUE(window.bonus_field()->isHidden());
    EXPECT_TRUE(window.bonus_label()->isHidden());
    window.amount_field()->setText("12");
    window.payment_button("现金")->click();
    window.recharge();
    ASSERT_EQ(recorder.messages, QStringList{kRechargedMessage});
    // An empty balance and points count as 0.
    EXPECT_EQ(server_card("2002"), (QStringList{"12", "0"}));
    // The record must agree with the card: 0 points, not the 99 typed before.
    EXPECT_EQ(server.rows("会员消费明细表", {"增加积分"}), QList<QStringList>{{"0"}});
}

TEST_F(MemberRecharge, TheServerChecksTheRecharge) {
    // Sends the bare command past the window, so a refusal here is the server's own and does not
    // rest on the window's checks.
    const auto send = [this](const QString& amount, const QString& bonus, const QString& number) {
        return send_without_reply(session(), command::recharge_card, {{"金额", amount}, {"赠送积分", bonus}, {"卡号", number}});
    };
    // An empty bonus is refused as well; a recharge without points has to say 0.
    for (const auto& [amount, bonus] : QList<QPair<QString, QString>>{{"0", "0"}, {"-1", "0"}, {"abc", "0"}, {"5", "-1"}, {"5", "x"}, {"5", ""}})
        EXPECT_FALSE(send(amount, bonus, "2001")) << amount.toStdString() << "/" << bonus.toStdString();
    // Amount and bonus are good here, so the missing card is the one reason left for the refusal.
    const auto gone = send("5", "0", "9999");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message, kCardGoneMessage);
    EXPECT_EQ(server_card("2001"), (QStringList{"100", "5"}));
    // A stored balance that is no number would be lost as 0.
    ASSERT_TRUE(server.insert_row(kMembers, kMemberFields, {"2003", "", "", "", "", "十元", "0", "acct1", "总店"}));
    EXPECT_FALSE(send("5", "0", "2003"));
    // The stored text must stay as it was; the row is the last one inserted.
    EXPECT_EQ(server.rows(kMembers, {"卡片余额"}).last(), QStringList{"十元"});
}

TEST_F(MemberRecharge, TwoDesksBothCount) {
    // Another desk recharges the card after this window opened.
    RechargeWindow window(session(), "2001");
    // The window was opened when the balance was 100. The other desk raises it to 130 before this
    // recharge goes out.
    window.amount_field()->setText("50");
    window.payment_button("现金")->click();
    ASSERT_TRUE(send_without_reply(session(), command::recharge_card, {{"金额", "30"}, {"赠送积分", "1"}, {"卡号", "2001"}}));
    window.recharge();
    ASSERT_EQ(recorder.messages, QStringList{kRechargedMessage});
    // 100 + 30 + 50 = 180, and 5 + 1 = 6 points. A balance worked out from what the window saw at
    // opening would give 150 and lose the other recharge.
    EXPECT_EQ(server_card("2001"), (QStringList{"180", "6"}));
    // The local row was seeded with 100, so 180 shows that it takes over the server's balance
    // instead of adding its own 50.
    EXPECT_EQ(local_card("2001"), (QStringList{"180", "6"}));
    // One record, from the window; the bare command raises the card but books nothing.
    EXPECT_EQ(server.rows("会员消费明细表", {"卡片余额"}), QList<QStringList>{{"180"}});
}

TEST_F(MemberRecharge, OfflineRechargeIsOneQueueEntryReplayedOntoAChangedBalance) {
    session().offline = true;
    recorder.messages.clear();
    recharge("2001", "50", "4", "微信");
    ASSERT_EQ(recorder.messages, QStringList{kRechargedMessage});
    // Offline the local row is the base: 100 + 50 and 5 + 4.
    EXPECT_EQ(local_card("2001"), (QStringList{"150", "9"}));
    EXPECT_EQ(local_rows("会员消费明细表", kConsumptionFields),
              (QList<QStringList>{{"2001", today(), "充值会员卡", "50", "A:3&丨", "150", "4", "老板", "acct1", "总店"}}));
    EXPECT_EQ(local_rows("操作日志表", kLogFields),
              (QList<QStringList>{{"会员充值-金额:50  会员卡号:2001", "50", "老板", "会员充值/微信", "acct1", "总店"}}));
    EXPECT_EQ(local_rows("账目数据", {"日期", "微信笔数", "微信金额"}), (QList<QStringList>{{today(), "1", "50"}}));
    const QList<QStringList> queue = read_offline_queue();
    // The seven commands form one entry of the queue. The check is fatal because queue[0] is read
    // below.
    ASSERT_EQ(queue.size(), 1);
    QStringList codes;
    // Takes the part before the first closing brace and drops the opening one: {50}{acct1} gives
    // 50.
    for (const QString& text : queue[0])
        codes << text.section(u'}', 0, 0).mid(1);
    EXPECT_EQ(codes, (QStringList{"50", "37", "41", "44", "52", "53", "1"}));
    // The first 50 is the command's code, the second the amount. The command carries what is added
    // and not the resulting 150, which is what lets it be replayed onto another balance.
    EXPECT_EQ(queue[0][0], QStringLiteral("{50}{acct1}{总店}{50}{4}{acct1}{总店}{2001}"));
    const QString receipt = from_gbk(file_bytes(receipt_copy_path()));
    EXPECT_TRUE(receipt.contains(QStringLiteral("卡片余额:    150\r\n"))) << receipt.toStdString();

    session().offline = false;
    // While the entry waits in the queue, the server's balance moves from 100 to 125.
    ASSERT_TRUE(send_without_reply(session(), command::recharge_card, {{"金额", "25"}, {"赠送积分", "0"}, {"卡号", "2001"}}));
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report.result, SyncResult::Done) << report.message.toStdString();
    // 125 + 50 = 175, and 5 + 0 + 4 = 9 points; writing the offline balance of 150 would have
    // wiped out the 25.
    EXPECT_EQ(server_card("2001"), (QStringList{"175", "9"}));
    // The replayed record shows the balance the server reached, 175, although the local record was
    // written with 150.
    EXPECT_EQ(server.rows("会员消费明细表", {"消费金额", "卡片余额", "增加积分"}), (QList<QStringList>{{"50", "175", "4"}}));
    // The takings hold the queued 50 once; the 25 sent as a bare command is not booked.
    EXPECT_EQ(server.rows("账目数据", {"日期", "微信笔数", "微信金额"}), (QList<QStringList>{{today(), "1", "50"}}));
}

TEST_F(MemberRecharge, TheStubCopyFollows) {
    // Set before the recharge, because the receipt is written in the course of it.
    session().stub_flag = QStringLiteral("是");
    recharge("2001", "10", "", "现金");
    const QString receipt = from_gbk(file_bytes(receipt_copy_path()));
    // The card line appears twice, once in the receipt and once in the stub, within the same
    // output.
    EXPECT_EQ(receipt.count(QStringLiteral("充值会员卡号:    2001")), 2);
    EXPECT_TRUE(receipt.contains(QStringLiteral("以下为复联存根")));
}
