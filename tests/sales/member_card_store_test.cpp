// A member card's debits against the real qelmar-server: the card read without its password, the
// password check and its one-debit stamp, every refusal of the one debit check (sale, points, payment),
// two desks on one card, the consumption lines, the note and the settlement delete.
#include "app/note_store.h"
#include "checkout/points_store.h"
#include "core/date_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/local_rows.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "sales/card_payment_store.h"
#include "sales/member_card_store.h"
#include "sales/member_store.h"

#include "server/desk_sales.h"
#include "support/local_table_rows.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
const QStringList kMemberFields{"卡号", "客户姓名", "卡类型", "卡片余额", "积分", "场内折扣", "到期日期",
                                "备注",  "包含项目", "状态",   "卡密码", "客户手机号", "授权账号", "授权门店"};
const QStringList kCardState{"卡片余额", "积分", "包含项目", "状态", "冻结理由", "备注"};
const QStringList kLineFields{"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员"};

QString day_text(int days_from_today) { return date_text(QDate::currentDate().addDays(days_from_today)); }

struct Debit {
    QString card, balance = QStringLiteral("0"), uses, points = QStringLiteral("0"), state = QStringLiteral("正常"),
                  reason, day = day_text(0);
    QString booked = points; // the member sale's total (99) sent with it; empty: none
};

class MemberCardStore : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        add_card({"C1", "张三", "次卡", "100", "10", "9", day_text(365), "老客", "A:3&丨B:1.5&丨", "正常", "", "13800000001"});
        add_card({"P1", "李四", "储值卡", "50", "0", "8", day_text(365), "", "A:0&丨", "正常", members::card_password_text("1234"), ""});
        add_card({"F1", "王五", "次卡", "100", "0", "10", day_text(365), "", "A:3&丨", "冻结", "", ""});
        add_card({"E1", "赵六", "年限卡", "100", "0", "10", day_text(0), "", "A:9999&丨", "正常", "", ""});
        add_card({"E2", "钱七", "次卡", "100", "0", "10", day_text(1) + QStringLiteral("12时"), "", "A:3&丨", "正常", "", ""});
        add_card({"X1", "孙八", "次卡", "100", "0", "10", QStringLiteral("永久"), "", "A:3&丨", "正常", "", ""});
        // Another store's namesake, never touched.
        ASSERT_TRUE(server.insert_row(kMembers, kMemberFields,
                                      {"C1", "别人", "次卡", "999", "0", "10", day_text(365), "", "A:9&丨", "正常", "", "",
                                       "acct1", "别店"}));
    }
    void add_card(QStringList values) {
        values << "acct1" << "总店";
        ASSERT_TRUE(server.insert_row(kMembers, kMemberFields, values));
        ASSERT_TRUE(seed_local_row(kMembers, kMemberFields, values));
    }
    // The card's balance, points, items, state, reason and remark on the server.
    QStringList server_card(const QString& card) const {
        for (const QStringList& row : server.rows(kMembers, QStringList{"卡号", "授权门店"} + kCardState))
            if (row[0] == card && row[1] == QStringLiteral("总店"))
                return row.mid(2);
        return {};
    }
    static Result<void> debit(const Debit& d) {
        WriteOperation operation(session());
        operation.add(command::checkout_debit, {{"备注", "备注文字"},
                                                {"使用项目", d.uses},
                                                {"余额消费", d.balance},
                                                {"增加积分", d.points},
                                                {"状态", d.state},
                                                {"冻结理由", d.reason},
                                                {"卡号", d.card},
                                                {"日期", d.day}});
        if (!d.booked.isEmpty())
            operation.add(command::member_sale_takings, {{"金额", d.booked}, {"日期", d.day}});
        const auto applied = operation.commit();
        disconnect_server();
        return applied;
    }
};

TEST_F(MemberCardStore, ReadsTheCardAndWhetherItHasAPasswordNeverThePassword) {
    const auto reply = request_record_set(session(), command::checkout_card, {{"卡号", "P1"}});
    ASSERT_TRUE(reply) << reply.error().message.toStdString();
    EXPECT_FALSE(reply->fields().contains(QStringLiteral("卡密码")));
    for (const bool offline : {false, true}) {
        session().offline = offline;
        const auto card = member_cards::load(session(), "C1");
        ASSERT_TRUE(card && *card);
        EXPECT_EQ((*card)->name, "张三");
        EXPECT_EQ((*card)->discount, "9");
        EXPECT_EQ((*card)->items, "A:3&丨B:1.5&丨");
        EXPECT_FALSE((*card)->has_password);
        const auto with_password = member_cards::load(session(), "P1");
        ASSERT_TRUE(with_password && *with_password);
        EXPECT_TRUE((*with_password)->has_password);
        const auto none = member_cards::load(session(), "NONE");
        ASSERT_TRUE(none);
        EXPECT_FALSE(*none);
    }
}

TEST_F(MemberCardStore, TakesTheSaleRelativeToTheCardAsItStands) {
    ASSERT_TRUE(debit({"C1", "30", "A:2&丨B:1&丨", "50"}));
    EXPECT_EQ(server_card("C1"), QStringList({"70", "60", "A:1&丨B:0&丨", "正常", "", "备注文字"}));
    // A stale desk still thinking 100 is on the card takes 30 of the 70 left.
    ASSERT_TRUE(debit({"C1", "30", "A:1&丨"}));
    EXPECT_EQ(server_card("C1"), QStringList({"40", "60", "A:0&丨B:0&丨", "正常", "", "备注文字"}));
    // A card that expires tomorrow at noon, and one whose expiry is no date, still sell today.
    EXPECT_TRUE(debit({"E2", "1"}));
    EXPECT_TRUE(debit({"X1", "1", "", "0", "正常", "", day_text(9000)}));
    // An expired card may be frozen when nothing is taken.
    ASSERT_TRUE(debit({"E1", "0", "", "0", "冻结", "卡片过期"}));
    EXPECT_EQ(server_card("E1").mid(3, 2), QStringList({"冻结", "卡片过期"}));
}

TEST_F(MemberCardStore, RefusedDebitsWriteNothing) {
    const struct {
        Debit debit;
        QString refusal;
    } cases[] = {
        {{"NONE", "1"}, "未找到卡片信息！"},
        {{"F1", "1"}, "卡片状态异常，可能已冻结！"},
        {{"E1", "1"}, "卡片已过期，请提示客人！"},
        {{"E1", "0", "A:1&丨"}, "卡片已过期，请提示客人！"},
        {{"E1", "0", "", "5", "冻结", "卡片过期"}, "卡片已过期，请提示客人！"},
        {{"E2", "1", "", "0", "正常", "", day_text(1)}, "卡片已过期，请提示客人！"},
        {{"C1", "100.01"}, "卡片余额不足，请重新读卡！"},
        {{"C1", "0", "A:4&丨"}, "卡内剩余次数不足，请重新读卡！"},
        {{"C1", "0", "B:2&丨"}, "卡内剩余次数不足，请重新读卡！"},
        {{"C1", "0", "Z:1&丨"}, "卡内剩余次数不足，请重新读卡！"},
        {{"C1", "0", "A:1.5&丨"}, "使用次数错误！"},
        {{"C1", "0", "", "-1"}, "增加积分输入错误！"},
        {{"C1", "0", "", "很多"}, "增加积分输入错误！"},
        {{"C1", "0", "", "0", "冻结", "别的理由"}, "卡片状态错误"},
        {{"C1", "0", "", "0", "挂失"}, "卡片状态错误"},
        {{"P1", "1"}, "卡片密码输入错误，请重新输入"},
        // Points credited with nothing taken need the password too, and a sale that books their total.
        {{"P1", "0", "A:0&丨", "5"}, "卡片密码输入错误，请重新输入"},
        {{"C1", "0", "", "5", "正常", "", day_text(0), ""}, "积分错误！"},
        {{"C1", "10", "", "50", "正常", "", day_text(0), "30"}, "积分错误！"},
    };
    for (const auto& c : cases) {
        const QStringList before = server_card(c.debit.card);
        const auto result = debit(c.debit);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(result) << c.debit.card.toStdString();
            continue;
        }
        ASSERT_FALSE(result) << c.refusal.toStdString();
        EXPECT_EQ(result.error().message, c.refusal) << c.debit.card.toStdString();
        EXPECT_EQ(server_card(c.debit.card), before) << c.refusal.toStdString();
    }
}

TEST_F(MemberCardStore, APasswordMatchAllowsOneDebitOfThatCard) {
    auto verified = member_cards::verify_password(session(), "P1", "0000");
    ASSERT_TRUE(verified);
    EXPECT_FALSE(*verified);
    EXPECT_FALSE(debit({"P1", "10"}));
    verified = member_cards::verify_password(session(), "P1", "1234");
    ASSERT_TRUE(verified);
    EXPECT_TRUE(*verified);
    // The match is for P1 only.
    add_card({"P2", "周九", "储值卡", "50", "0", "8", day_text(365), "", "", "正常", members::card_password_text("1234"), ""});
    EXPECT_FALSE(debit({"P2", "10"}));
    EXPECT_TRUE(debit({"P1", "10"}));
    EXPECT_FALSE(debit({"P1", "10"}));
    EXPECT_EQ(server_card("P1").first(), "40");
    // A card without a password, or no such card, never matches.
    for (const QString& card : {QStringLiteral("C1"), QStringLiteral("NONE")}) {
        verified = member_cards::verify_password(session(), card, "");
        ASSERT_TRUE(verified);
        EXPECT_FALSE(*verified);
    }
    // Offline the local row's hash is compared.
    session().offline = true;
    EXPECT_TRUE(*member_cards::verify_password(session(), "P1", "1234"));
    EXPECT_FALSE(*member_cards::verify_password(session(), "P1", "123"));
}

TEST_F(MemberCardStore, WrongPasswordsAreThrottled) {
    for (int attempt = 0; attempt < 5; ++attempt)
        ASSERT_FALSE(*member_cards::verify_password(session(), "P1", "0000"));
    const auto blocked = member_cards::verify_password(session(), "P1", "1234");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().message, "密码错误次数过多，请60秒后再试");
    EXPECT_FALSE(debit({"P1", "10"}));
}

TEST_F(MemberCardStore, DesksDebitingOneCardAtOnceNeverTakeMoreThanItHolds) {
    const StoreSession& s = session();
    const DeskPackets packets = [&s](int desk, int) {
        const QStringList values{s.account, s.store, "", "", "30", "0", "正常", "", s.account, s.store, "C1", day_text(0)};
        return QList<WireValues>{make_request_packet(build_request_text(command::checkout_debit, values), s.token,
                                                     QStringLiteral("debit-%1").arg(desk).toLatin1())};
    };
    EXPECT_EQ(run_desks({server.port()}, 8, 1, packets), 3);
    EXPECT_EQ(server_card("C1").first(), "10");
}

TEST_F(MemberCardStore, CardPaymentsGoThroughTheSameChecks) {
    ASSERT_TRUE(card_payments::pay(session(), "C1", "20"));
    EXPECT_EQ(server_card("C1").mid(0, 2), QStringList({"80", "30"}));
    EXPECT_EQ(*card_payments::balance(session(), "C1"), std::optional<QString>("80"));
    EXPECT_EQ(*card_payments::balance(session(), "NONE"), std::nullopt);
    const struct {
        QString card, amount, refusal;
    } refusals[] = {
        {"C1", "80.5", "该储值卡片余额为:80元 不足以支付本次商品价格！"},
        {"F1", "1", "卡片状态异常，可能已冻结！"},
        {"E1", "1", "卡片已过期，请提示客人！"},
        {"P1", "1", "卡片密码输入错误，请重新输入"},
        {"NONE", "1", "未找到卡片信息！"},
    };
    for (const auto& r : refusals) {
        const auto paid = card_payments::pay(session(), r.card, r.amount);
        ASSERT_FALSE(paid) << r.card.toStdString();
        EXPECT_EQ(paid.error().message, r.refusal);
    }
    // Offline: the local row is checked alike; a card with a password does not pay at all.
    session().offline = true;
    const auto offline = card_payments::pay(session(), "P1", "1");
    ASSERT_FALSE(offline);
    EXPECT_EQ(offline.error().message, "断网情况下不支持此操作！");
    ASSERT_TRUE(card_payments::pay(session(), "C1", "5"));
    EXPECT_EQ(local_rows(kMembers, {"卡号", "卡片余额", "积分", "授权门店"}).first().mid(1, 2), QStringList({"75", "35"}));
    EXPECT_EQ(read_offline_queue().size(), 1);
}

TEST_F(MemberCardStore, PointsChecksOfTheWindow) {
    const struct {
        QString typed, current, refusal;
    } cases[] = {
        {"", "10", "请正确输入要消费的积分"}, {"0", "10", "请输入正数积分值"},  {"-3", "10", "请输入正数积分值"},
        {"abc", "10", "请输入正数积分值"},   {"10.5", "10", "输入积分大于现有积分"}, {"10", "10", ""},
        {"0.5", "10", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(points::refusal(c.typed, c.current), c.refusal) << c.typed.toStdString();
}

TEST_F(MemberCardStore, SpendsPointsWithTheLinesAndTheLog) {
    const auto card = points::load_card(session(), "C1");
    ASSERT_TRUE(card && *card);
    EXPECT_EQ((*card)->points, "10");
    ASSERT_TRUE(points::spend(session(), "C1", "10", **card));
    EXPECT_EQ(server_card("C1").at(1), "0");
    const auto lines = server.rows(QStringLiteral("会员消费明细表"), kLineFields);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(), QStringList({"C1", day_text(0), "积分消费", "0", "A:3&丨B:1.5&丨", "100", "-10", "老板"}));
    const auto log = server.rows(QStringLiteral("操作日志表"), {"行为", "金额", "类型"});
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringList({"积分消费-额度:10  会员卡号:C1", "0", "积分消费"}));
    EXPECT_EQ(local_rows(kMembers, {"积分"}).first().first(), "0");
    EXPECT_EQ(local_rows(QStringLiteral("会员消费明细表"), {"消费项目", "增加积分"}),
              QList<QStringList>({{"积分消费", "-10"}}));
    // A window still showing the old points: the server refuses.
    const auto stale = points::spend(session(), "C1", "5", **card);
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error().message, "输入积分大于现有积分");
    // Points are a debit: a card with a password needs its match.
    const auto guarded = points::spend(session(), "P1", "1", {"5", "50", ""});
    ASSERT_FALSE(guarded);
    EXPECT_EQ(guarded.error().message, "卡片密码输入错误，请重新输入");
}

TEST_F(MemberCardStore, SpendsPointsOfflineAsOneQueuedOperation) {
    ASSERT_TRUE(debit({"C1", "0", "", "20"}));
    ASSERT_TRUE(modify_local_rows(kMembers, store_filter(session(), {{"卡号", "C1"}}), {{"积分", "30"}}));
    session().offline = true;
    const auto card = points::load_card(session(), "C1");
    ASSERT_TRUE(card && *card);
    EXPECT_EQ((*card)->points, "30");
    const auto above = points::spend(session(), "C1", "31", **card);
    ASSERT_FALSE(above);
    EXPECT_EQ(above.error().message, "输入积分大于现有积分");
    ASSERT_TRUE(points::spend(session(), "C1", "30", **card));
    EXPECT_EQ(read_offline_queue().size(), 1);
    EXPECT_EQ(local_rows(kMembers, {"积分"}).first().first(), "0");
    session().offline = false;
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report.message, "数据同步完成！");
    EXPECT_EQ(server_card("C1").at(1), "0");
}

TEST_F(MemberCardStore, WritesANoteAndRefusesAnEmptyOne) {
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    ASSERT_TRUE(notes::add(session(), "明天进货", when));
    const auto empty = notes::add(session(), "", when);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message, "请输入记录内容！");
    WriteOperation operation(session());
    operation.add(command::add_note, {{"日期", "2026-03-04 05:06:07"}, {"录入者", "老板"}, {"内容", ""}});
    const auto sent_empty = operation.commit();
    ASSERT_FALSE(sent_empty);
    EXPECT_EQ(sent_empty.error().message, "请输入记录内容！");
    EXPECT_EQ(server.rows(QStringLiteral("记事本表"), {"日期", "录入者", "内容"}),
              QList<QStringList>({{"2026-03-04 05:06:07", "老板", "明天进货"}}));
}

TEST_F(MemberCardStore, DeletesOneSettlementRecordOfTheStoreUnderTheManager) {
    const QStringList fields{"日期", "商家名称", "票据号", "金额", "收银方式", "授权账号", "授权门店"};
    const QStringList record{"2026年3月4日", "甲商家", "T1", "12", "现金"};
    ASSERT_TRUE(server.insert_rows(QStringLiteral("商家信息表"), fields,
                                   {record + QStringList{"acct1", "总店"}, record + QStringList{"acct1", "总店"},
                                    record + QStringList{"acct1", "别店"}}));
    const auto remove = [&] {
        WriteOperation operation(session());
        operation.add(command::delete_settlement, {{"日期", record[0]}, {"商家名称", record[1]}, {"票据号", record[2]},
                                                   {"金额", record[3]}, {"收银方式", record[4]}});
        const auto applied = operation.commit();
        disconnect_server();
        return applied;
    };
    EXPECT_FALSE(remove());
    ASSERT_TRUE(approve_manager("pw123"));
    ASSERT_TRUE(remove());
    const auto rows = server.rows(QStringLiteral("商家信息表"), {"授权门店"});
    EXPECT_EQ(rows, QList<QStringList>({{"总店"}, {"别店"}}));
}
} // namespace
