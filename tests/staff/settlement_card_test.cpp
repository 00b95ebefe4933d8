// The merchant settlement paid from a stored-value card against the real qelmar-server: the card's
// debit, consumption line, 商家信息表 row and log line as one operation with no takings, the refusals
// with nothing written, the card password, offline with the replay, and desks spending one balance.
#include "core/date_text.h"
#include "core/gbk_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "printing/receipt_layout.h"
#include "sales/card_password_prompt.h"
#include "sales/card_payment_store.h"
#include "sales/member_store.h"
#include "staff/settlement_payment_window.h"
#include "staff/settlement_store.h"

#include "server/desk_sales.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Pays merchant settlements from a stored-value card, through the window and by direct calls, then
// compares the server's rows with those in the desk's local file. The fixture seeds the same five
// cards on both sides, so the expected balances and points can be worked out from SetUp. Online, a
// payment must show on both sides; offline it shows in the local file, and one queued entry stands
// for the whole settlement until the replay. session().offline chooses the path and has to be set
// before the action it is meant for.
const QString kMembers = QStringLiteral("会员资料表");
const QStringList kMemberFields{"卡号", "卡片余额", "积分", "到期日期", "状态", "卡密码", "包含项目", "授权账号", "授权门店"};
const QStringList kMerchantFields{"日期", "商家名称", "票据号", "金额", "收银方式", "授权账号", "授权门店"};
const QStringList kLineFields{"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员"};
const QStringList kLogFields{"行为", "金额", "类型"};

// Dates are counted from the day of the run, so no fixed date can lapse: day_text(-1) makes E1 a
// card that expired yesterday, and day_text(0) is the date expected in written rows.
QString day_text(int days_from_today) { return date_text(QDate::currentDate().addDays(days_from_today)); }

// Each card stands for one outcome: S1 pays freely, P1 asks for a password, F1 is frozen, E1 has
// expired and O1 belongs to another store. All hold 50, so a refusal of 1 cannot be due to the
// balance. S1 starts with 5 points and some items, which shows that points are added to and items
// are kept.
class CardSettlements : public PrintingStoreTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function, so it is checked
        // here; otherwise the cards would be seeded into a half-prepared fixture.
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        add_card({"S1", "50", "5", day_text(365), "正常", "", "A:2&丨"}, "总店");
        add_card({"P1", "50", "0", day_text(365), "正常", members::card_password_text("1234"), ""}, "总店");
        add_card({"F1", "50", "0", day_text(365), "冻结", "", ""}, "总店");
        add_card({"E1", "50", "0", day_text(-1), "正常", "", ""}, "总店");
        add_card({"O1", "50", "0", day_text(365), "正常", "", ""}, "别店");
    }
    // Takes seven values in the order of kMemberFields; the account and store are appended as the
    // eighth and ninth. The same row goes to both sides because offline payments are checked
    // against the local file.
    void add_card(QStringList values, const QString& store) {
        values << "acct1" << store;
        ASSERT_TRUE(server.insert_row(kMembers, kMemberFields, values));
        ASSERT_TRUE(seed_local_row(kMembers, kMemberFields, values));
    }
    // The card's balance and points, on the server or in the local file.
    static QStringList card_in(const QList<QStringList>& rows, const QString& card) {
        // Expects rows of card, balance, points and store, in that order, and returns {balance,
        // points}. A card that is missing or belongs to another store gives an empty list, which
        // equals no expected pair and on which value(0) yields an empty string.
        for (const QStringList& row : rows)
            if (row[0] == card && row[3] == QStringLiteral("总店"))
                return row.mid(1, 2);
        return {};
    }
    QStringList server_card(const QString& card) const {
        return card_in(server.rows(kMembers, {"卡号", "卡片余额", "积分", "授权门店"}), card);
    }
    static QStringList local_card(const QString& card) {
        return card_in(local_rows(kMembers, {"卡号", "卡片余额", "积分", "授权门店"}), card);
    }
    // No payment method is clicked: the number in the card box alone makes this a card settlement.
    static void fill(SettlementPaymentWindow& window, const QString& card, const QString& amount) {
        window.merchant_box()->setEditText(QStringLiteral("甲店"));
        window.ticket_box()->setText(QStringLiteral("T1"));
        window.amount_box()->setText(amount);
        window.card_box()->setText(card);
    }
    // Nothing of a settlement on either side, and nothing queued.
    void expect_nothing_written() const {
        // Usable only before a test's first successful payment, since it demands empty tables, an
        // empty queue and untouched balances.
        EXPECT_TRUE(server.rows("商家信息表", kMerchantFields).isEmpty());
        EXPECT_TRUE(server.rows("会员消费明细表", kLineFields).isEmpty());
        EXPECT_TRUE(server.rows("操作日志表", kLogFields).isEmpty());
        EXPECT_TRUE(local_rows("商家信息表", kMerchantFields).isEmpty());
        EXPECT_TRUE(local_rows("会员消费明细表", kLineFields).isEmpty());
        EXPECT_TRUE(local_rows("操作日志表", kLogFields).isEmpty());
        EXPECT_TRUE(read_offline_queue().isEmpty());
        // O1 is left out because card_in only finds cards of 总店 and would return an empty list for
        // it.
        for (const char* card : {"S1", "P1", "F1", "E1"}) {
            EXPECT_EQ(server_card(card).value(0), "50") << card;
            EXPECT_EQ(local_card(card).value(0), "50") << card;
        }
    }

    MessageRecorder recorder;
};
} // namespace

// The boundary case: a balance of 50 covers an amount of exactly 50. The card falls to 0 and gains
// one point per yuan, 5 + 50 = 55.
TEST_F(CardSettlements, ABalanceEqualToTheAmountPaysAndLeavesZeroWithoutTakings) {
    SettlementPaymentWindow window(session());
    fill(window, "S1", "50");
    recorder.click_and_check(window.settle_button());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u' ').toStdString();

    EXPECT_EQ(server_card("S1"), QStringList({"0", "55"}));
    EXPECT_EQ(local_card("S1"), QStringList({"0", "55"}));
    const QStringList merchant_row{day_text(0), "甲店", "T1", "50", "储值卡消费", "acct1", "总店"};
    EXPECT_EQ(server.rows("商家信息表", kMerchantFields), QList<QStringList>{merchant_row});
    EXPECT_EQ(local_rows("商家信息表", kMerchantFields), QList<QStringList>{merchant_row});
    // The items text is carried over unchanged because only money is spent. The 0 is the balance
    // after the debit, and the second 50 is the points gained, not the new total of 55.
    const QStringList line{"S1", day_text(0), "商家结算-票据号:T1", "50", "A:2&丨", "0", "50", "老板"};
    EXPECT_EQ(server.rows("会员消费明细表", kLineFields), QList<QStringList>{line});
    EXPECT_EQ(local_rows("会员消费明细表", kLineFields), QList<QStringList>{line});
    // Settlements by the shop's own methods add to these tables. A card settlement must leave them
    // empty, or its amount would be counted among the day's takings.
    EXPECT_TRUE(server.rows("账目数据", {"日期"}).isEmpty());
    EXPECT_TRUE(local_rows("账目数据", {"日期"}).isEmpty());
    EXPECT_TRUE(server.rows("支付宝微信明细表", {"金额"}).isEmpty());
    EXPECT_EQ(server.rows("操作日志表", kLogFields),
              (QList<QStringList>{{"会员卡消费，结算商家:甲店 单据号:T1 结算金额:50 消费卡号:S1", "50", "商家结算/"}}));
    // The local log text has a hyphen after 结算商家 where the server's has a colon, so the two sides
    // need separate expectations.
    EXPECT_EQ(local_rows("操作日志表", kLogFields),
              (QList<QStringList>{{"会员卡消费，结算商家-甲店 单据号:T1 结算金额:50 消费卡号:S1", "50", "商家结算/"}}));

    // The same window already shows the new sum, so the list is refreshed after a payment without
    // reopening.
    EXPECT_EQ(window.merchant_list()->topLevelItem(0)->text(1), "50");
    EXPECT_TRUE(window.card_box()->text().isEmpty() && window.amount_box()->text().isEmpty());
    QFile copy(receipt_copy_path());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The receipt copy is stored as GBK and must be decoded before it can be compared with the
    // literals.
    EXPECT_TRUE(from_gbk(copy.readAll())
                    .contains(QStringLiteral("商家结算:    甲店\r\n结算票据号:    T1\r\n\r\n结算金额:    50\r\n")));
    EXPECT_GT(QFileInfo(pdf_path()).size(), 0);
}

TEST_F(CardSettlements, RefusalsWriteNothingAndKeepTheBoxes) {
    // 50.01 is the smallest step above the balance of 50. O1 exists in both tables, but under
    // another store, and must get the same answer as NONE, which exists nowhere.
    const struct {
        const char *card, *amount, *refusal;
    } cases[] = {
        {"NONE", "1", "未找到卡片信息！"},
        {"O1", "1", "未找到卡片信息！"},
        {"S1", "50.01", "该储值卡片余额为:50元 不足以支付本次商品价格！"},
        {"F1", "1", "卡片状态异常，可能已冻结！"},
        {"E1", "1", "卡片已过期，请提示客人！"},
    };
    // Online and offline must refuse with the same words. Each pass builds its window after the
    // flag is set.
    for (const bool offline : {false, true}) {
        session().offline = offline;
        SettlementPaymentWindow window(session());
        for (const auto& c : cases) {
            fill(window, QString::fromUtf8(c.card), QString::fromUtf8(c.amount));
            recorder.click_and_check(window.settle_button());
            EXPECT_EQ(recorder.messages, QStringList{QString::fromUtf8(c.refusal)}) << c.card << " offline " << offline;
            // The boxes keep their text after a refusal, so the clerk can correct one value
            // instead of typing everything again.
            EXPECT_EQ(window.card_box()->text(), QString::fromUtf8(c.card));
            EXPECT_EQ(window.amount_box()->text(), QString::fromUtf8(c.amount));
        }
    }
    // Offline a card with a password pays not at all: the replay could not check the password.
    SettlementPaymentWindow window(session());
    // Relies on the loop having left the session offline in its last pass; online this click would
    // open the password prompt. An amount of 1 is well covered, so only the password stands in the
    // way.
    fill(window, "P1", "1");
    recorder.click_and_check(window.settle_button());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("断网情况下不支持此操作！")});
    expect_nothing_written();
}

TEST_F(CardSettlements, ACardWithAPasswordPaysOnlyOnceItIsTyped) {
    SettlementPaymentWindow window(session());
    fill(window, "P1", "10");
    {
        // The handler has to be in place before the click, which does not return while the modal
        // prompt is open. After the wrong password reject() ends the prompt; without it the click
        // could hang.
        const auto typed = when_modal<CardPasswordPrompt>([](CardPasswordPrompt* prompt) {
            prompt->password_field()->setText(QStringLiteral("0000"));
            prompt->confirm();
            prompt->reject();
        });
        recorder.click_and_check(window.settle_button());
    }
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("卡片密码输入错误，请重新输入")});
    expect_nothing_written();
    {
        // The boxes still hold the first attempt's values, so this click repeats the same
        // settlement. With the right password confirm() is enough to close the prompt.
        const auto typed = when_modal<CardPasswordPrompt>([](CardPasswordPrompt* prompt) {
            prompt->password_field()->setText(QStringLiteral("1234"));
            prompt->confirm();
        });
        recorder.click_and_check(window.settle_button());
    }
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u' ').toStdString();
    // 50 − 10 = 40, and P1 had no points, so it ends with 10.
    EXPECT_EQ(server_card("P1"), QStringList({"40", "10"}));
    EXPECT_EQ(server.rows("商家信息表", {"收银方式"}), QList<QStringList>{{"储值卡消费"}});
}

TEST_F(CardSettlements, TheServerChecksAgainWhatTheDeskReadBefore) {
    // The server refuses amounts that are no positive number whatever the desk let through.
    for (const char* amount : {"abc", "0", "-5"}) {
        // Direct calls go round the window's own checks. The card data passed in claims a balance
        // of 50, so the amount is the only possible reason for the refusal.
        const auto settled =
            settlements::settle_by_card(session(), {"甲店", "T1", QString::fromUtf8(amount), ""}, "S1", {"50", ""});
        ASSERT_FALSE(settled) << amount;
        const auto paid = card_payments::pay(session(), "S1", QString::fromUtf8(amount));
        ASSERT_FALSE(paid) << amount;
        EXPECT_TRUE(paid.error().message.startsWith(QStringLiteral("金额"))) << paid.error().message.toStdString();
    }
    expect_nothing_written();
    // Desk one read 50 on the card; meanwhile desk two spends 20. Desk one's 30 still pays, and its line
    // holds the balance the server's debit left, not desk one's 50 − 30.
    const auto read = settlements::card(session(), "S1", 30);
    ASSERT_TRUE(read);
    // pay() is a bare debit: it lowers the balance and adds points but writes no consumption line,
    // which is why just one line is expected below.
    ASSERT_TRUE(card_payments::pay(session(), "S1", "20"));
    ASSERT_TRUE(settlements::settle_by_card(session(), {"甲店", "T1", "30", ""}, "S1", *read));
    EXPECT_EQ(server.rows("会员消费明细表", {"卡片余额"}), QList<QStringList>{{"0"}});
    // Balance 50 − 20 − 30 = 0, points 5 + 20 + 30 = 55.
    EXPECT_EQ(server_card("S1"), QStringList({"0", "55"}));
    // The second spending of the same balance is refused whole.
    const auto again = settlements::settle_by_card(session(), {"甲店", "T2", "30", ""}, "S1", *read);
    // *read still says 50, yet the server compares the 30 with its current balance of 0, as the
    // message shows.
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "该储值卡片余额为:0元 不足以支付本次商品价格！");
    // T2 must leave no merchant row behind, since the debit and the row stand or fall together.
    EXPECT_EQ(server.rows("商家信息表", {"票据号"}), QList<QStringList>{{"T1"}});
}

TEST_F(CardSettlements, DesksPayingFromOneCardAtOnceNeverTakeItBelowZero) {
    const StoreSession& s = session();
    const DeskPackets packets = [&s](int desk, int) {
        // The values are matched by position, so their order must stay as it is.
        const QStringList values{s.account, s.store, "20", "20", s.account, s.store, "S1"};
        // The desks send equal values, but each packet carries its own pay-N text, so the eight
        // are separate payments and not repeats of one.
        return QList<WireValues>{make_request_packet(build_request_text(command::card_payment, values), s.token,
                                                     QStringLiteral("pay-%1").arg(desk).toLatin1())};
    };
    // Eight desks ask for 20 each from a balance of 50. It goes 50, 30, 10, and the third request
    // no longer fits, so exactly two pass whichever desks come first. Points end at 5 + 2 × 20 =
    // 45.
    EXPECT_EQ(run_desks({server.port()}, 8, 1, packets), 2);
    EXPECT_EQ(server_card("S1"), QStringList({"10", "45"}));
}

TEST_F(CardSettlements, OfflineSettlementsAreOneOperationCheckedAgainOnReplay) {
    session().offline = true;
    SettlementPaymentWindow window(session());
    fill(window, "S1", "20");
    recorder.click_and_check(window.settle_button());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u' ').toStdString();
    // The local file is debited at once: 50 − 20 = 30, with points 5 + 20 = 25.
    EXPECT_EQ(local_card("S1"), QStringList({"30", "25"}));
    EXPECT_EQ(local_rows("会员消费明细表", {"卡片余额"}), QList<QStringList>{{"30"}});
    EXPECT_EQ(local_rows("商家信息表", {"收银方式"}), QList<QStringList>{{"储值卡消费"}});
    // Debit, consumption line, merchant row and log line wait as a single entry, so the replay
    // cannot accept some of them and refuse the rest.
    EXPECT_EQ(read_offline_queue().size(), 1);
    // A second one the local balance covers, but which the server's balance will not by the replay.
    fill(window, "S1", "25");
    // Locally 30 − 25 leaves 5, so the desk accepts it without a message.
    recorder.click_and_check(window.settle_button());
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(read_offline_queue().size(), 2);

    session().offline = false;
    // Must happen before the replay. It leaves 40 on the server, enough for the queued 20 but then
    // only 20 for the queued 25. Without it both entries would pass, ending at 50 − 20 − 25 = 5.
    ASSERT_TRUE(card_payments::pay(session(), "S1", "10"));
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report, SyncResult::Stopped);
    ASSERT_TRUE(report.refused);
    EXPECT_EQ(report.refused->reason, "该储值卡片余额为:20元 不足以支付本次商品价格！");
    EXPECT_TRUE(report.message.contains(QStringLiteral("结算商家:甲店 单据号:T1 结算金额:25"))) << report.message.toStdString();
    // 50 − 10 − 20 = 20 and 5 + 10 + 20 = 35; the refused 25 has changed neither figure.
    EXPECT_EQ(server_card("S1"), QStringList({"20", "35"}));
    EXPECT_EQ(server.rows("商家信息表", kMerchantFields),
              (QList<QStringList>{{day_text(0), "甲店", "T1", "20", "储值卡消费", "acct1", "总店"}}));
    // The replayed line holds the server's balance of 20, not the 30 that the desk wrote locally
    // while offline.
    EXPECT_EQ(server.rows("会员消费明细表", {"消费金额", "卡片余额"}), (QList<QStringList>{{"20", "20"}}));
    EXPECT_EQ(server.rows("操作日志表", kLogFields),
              (QList<QStringList>{{"会员卡消费，结算商家:甲店 单据号:T1 结算金额:20 消费卡号:S1", "20", "商家结算/"}}));
    EXPECT_TRUE(server.rows("账目数据", {"日期"}).isEmpty());
}
