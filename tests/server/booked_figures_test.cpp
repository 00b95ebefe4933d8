// What the server books against the real qelmar-server (SQLite, or PostgreSQL in the suite's second
// run): consumption lines with the card as the sale left it, points and stock checked as their own
// operations, deletes of one row by its key, card numbers without blanks, the member edit's
// compare-and-set, one row per key under desks at once, and the store's last manager.
#include "checkout/member_checkout_store.h"
#include "core/date_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/local_rows.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "goods/goods_sale_store.h"
#include "members/member_edit_store.h"
#include "protocol/table_definitions.h"
#include "sales/card_payment_store.h"
#include "sales/member_card_store.h"

#include "server/desk_sales.h"
#include "server/wire_connection.h"
#include "support/local_table_rows.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

namespace {
const QStringList kMemberFields{"卡号", "客户姓名", "卡类型", "卡片余额", "积分", "到期日期", "包含项目", "状态"};
const QStringList kGoodsFields{"分类", "商品名称", "商品单价", "商品库存"};

class BookedFigures : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        const QString expiry = date_text(QDate::currentDate().addDays(365));
        seed_both(table_names::members, kMemberFields, {"C1", "张三", "储值卡", "100", "0", expiry, "A:3&丨", "正常"});
        seed_both(table_names::goods, kGoodsFields, {"无条码商品", "可乐", "6", "20"});
    }
    // A row of the test store, on the server and in the local table.
    void seed_both(const QString& table, QStringList fields, QStringList values) {
        fields << "授权账号" << "授权门店";
        values << "acct1" << "总店";
        ASSERT_TRUE(server.insert_row(table, fields, values));
        ASSERT_TRUE(seed_local_row(table, fields, values));
    }
    // One operation of the given requests; its refusal, or empty when it was applied.
    static QString write(const QList<std::pair<int, NamedFields>>& requests) {
        WriteOperation operation(session());
        for (const auto& [command, fields] : requests)
            operation.add(command, fields);
        const auto applied = operation.commit();
        disconnect_server();
        return applied ? QString() : applied.error().message;
    }
    MemberCardInfo read_card(const QString& card_number) {
        const auto card = member_cards::load(session(), card_number);
        disconnect_server();
        EXPECT_TRUE(card && *card);
        return card && *card ? **card : MemberCardInfo{};
    }
    QStringList server_card(const QString& card_number) const {
        for (const QStringList& row : server.rows(table_names::members, {"卡号", "卡片余额", "积分", "包含项目"}))
            if (row[0] == card_number)
                return row.mid(1);
        return {};
    }
    QStringList last_line() const {
        const auto lines = server.rows(table_names::member_consumption, {"消费项目", "剩余项目", "卡片余额", "增加积分"});
        return lines.isEmpty() ? QStringList() : lines.last();
    }
};
} // namespace

TEST_F(BookedFigures, ALineHoldsTheCardAsTheSaleLeftItWhateverWasPaidMeanwhile) {
    // The goods sale sends its lines before the debit; another desk takes 50 between the read and the sale.
    const MemberCardInfo read = read_card("C1");
    ASSERT_TRUE(card_payments::pay(session(), "C1", "50"));
    GoodsSale goods{{{"可乐", "6", "1", "20", "6"}}, "10", "6", "", "", read, {}};
    const auto sold = goods_sale::settle(session(), goods);
    ASSERT_TRUE(sold) << sold.error().message.toStdString();
    EXPECT_EQ(*sold, "44");
    EXPECT_EQ(last_line(), (QStringList{"超市消费:可乐X1次 共:6元 ", "A:3&丨", "44", "6"}));
    EXPECT_EQ(server_card("C1"), (QStringList{"44", "56", "A:3&丨"}));

    // The member checkout: read at 44, 4 paid elsewhere, 6 from the balance and one use of A.
    const MemberCardInfo again = read_card("C1");
    ASSERT_TRUE(card_payments::pay(session(), "C1", "4"));
    const MemberSale sale{again, {{"A", 3, 1}}, {{"A", "1", "6"}}, "6", "0", "6", "", false, std::nullopt};
    const auto after = member_checkouts::record(session(), sale);
    ASSERT_TRUE(after) << after.error().message.toStdString();
    EXPECT_EQ(last_line().mid(1), (QStringList{"A:2&丨", "34", "6"}));
    EXPECT_EQ(server_card("C1"), (QStringList{"34", "66", "A:2&丨"}));
}

TEST_F(BookedFigures, PointsAndStockFromADeskAreCheckedAsTheirOwnOperations) {
    const NamedFields debit{{"备注", ""},     {"使用项目", ""},         {"余额消费", "0"}, {"增加积分", "100"},
                            {"状态", "正常"}, {"冻结理由", ""},         {"卡号", "C1"},
                            {"日期", date_text(QDate::currentDate())}};
    // Points with nothing booked, or more than the sale's total, are refused; the total's points pass.
    EXPECT_EQ(write({{command::checkout_debit, debit}}), "积分错误！");
    const NamedFields total{{"金额", "60"}, {"日期", date_text(QDate::currentDate())}};
    EXPECT_EQ(write({{command::checkout_debit, debit}, {command::member_sale_takings, total}}), "积分错误！");
    EXPECT_EQ(server_card("C1"), (QStringList{"100", "0", "A:3&丨"}));
    NamedFields sixty = debit;
    sixty.insert("增加积分", "60");
    EXPECT_EQ(write({{command::checkout_debit, sixty}, {command::member_sale_takings, total}}), "");
    EXPECT_EQ(server_card("C1"), (QStringList{"100", "60", "A:3&丨"}));
    // A card payment's points are at most its amount.
    EXPECT_EQ(write({{command::card_payment, {{"金额", "5"}, {"增加积分", "6"}, {"卡号", "C1"}}}}), "积分错误！");

    // An online desk claiming an offline sale still cannot sell beyond the stock.
    const NamedFields claimed{{"数量", "25"}, {"商品名称", "可乐"}, {"离线", "是"}};
    EXPECT_EQ(write({{command::sell_goods, claimed}}), "数量超出库存范围！商品:可乐 库存:20");
    EXPECT_EQ(server.rows(table_names::goods, {"商品库存"}), QList<QStringList>{{"20"}});
    // A sale made offline, replayed, takes the goods that are gone even below zero.
    ASSERT_TRUE(modify_local_rows(table_names::goods, store_filter(session(), {{"商品名称", "可乐"}}), {{"商品库存", "30"}}));
    session().offline = true;
    const auto offline =
        goods_sale::settle(session(), GoodsSale{{{"可乐", "6", "25", "30", "150"}}, "10", "150", "现金", "", {}, {}});
    ASSERT_TRUE(offline) << offline.error().message.toStdString();
    session().offline = false;
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report.result, SyncResult::Done) << report.message.toStdString();
    EXPECT_EQ(server.rows(table_names::goods, {"商品库存"}), QList<QStringList>{{"-5"}});
}

TEST_F(BookedFigures, DeletesActOnTheOneRowOfTheirKeyAndRefuseAMissingOne) {
    const QStringList tickets{"套票名称", "套票金额", "套票包含项目"};
    for (const QStringList& row : {QStringList{"A组", "100", "洗:1&丨"}, QStringList{"A组", "100", "洗:1&丨"},
                                   QStringList{"A组", "100", "剪:1&丨"}})
        seed_both(table_names::item_settings, tickets, row);
    ASSERT_TRUE(approve_manager("pw123"));
    EXPECT_EQ(write({{command::delete_item, {{"项目名称", "没有的项目"}}}}), "该项目不存在！");
    EXPECT_EQ(write({{command::delete_package_ticket, {{"套票名称", "A组"}, {"套票金额", "100"}, {"套票包含项目", "洗:1&丨"}}}}),
              "");
    // The twin stays, and so does the ticket of the same name and amount with other contents.
    EXPECT_EQ(server.rows(table_names::item_settings, tickets),
              (QList<QStringList>{{"A组", "100", "洗:1&丨"}, {"A组", "100", "剪:1&丨"}}));
    EXPECT_EQ(write({{command::delete_package_ticket, {{"套票名称", "A组"}, {"套票金额", "100"}, {"套票包含项目", "烫:1&丨"}}}}),
              "该套票不存在！");
}

TEST_F(BookedFigures, ACardNumberIsKnownWithoutTheBlanksAroundIt) {
    for (const QString& typed : {QStringLiteral(" C1"), QStringLiteral("C1 "), QStringLiteral(" C1 ")}) {
        const auto taken = request_record_set(session(), command::card_number_taken, {{"卡号", typed}});
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->field_of(0, "卡号"), "C1") << typed.toStdString();
    }
    EXPECT_EQ(write({{command::recharge_card, {{"金额", "10"}, {"赠送积分", "0"}, {"卡号", " C1 "}}}}), "");
    EXPECT_EQ(server_card("C1"), (QStringList{"110", "0", "A:3&丨"}));
    disconnect_server();
}

TEST_F(BookedFigures, AStaleMemberEditIsRefusedWhateverFieldChanged) {
    const auto record = member_edits::load(session(), "C1");
    ASSERT_TRUE(record && *record);
    const MemberRecord filled = **record;
    MemberRecord first = filled;
    first.name = "甲";
    ASSERT_TRUE(approve_manager("pw123"));
    ASSERT_TRUE(member_edits::save(session(), "C1", filled, first, "", ""));
    // A second desk's window still filled with the old name.
    MemberRecord second = filled;
    second.mobile = "13900000000";
    second.items = filled.items + ":" + "&丨";
    ASSERT_TRUE(approve_manager("pw123"));
    const auto stale = member_edits::save(session(), "C1", filled, second, "", "");
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error().message, "会员资料已被修改，请重新打开！");
    EXPECT_EQ(server.rows(table_names::members, {"客户姓名", "客户手机号"}), (QList<QStringList>{{"甲", ""}}));
    // Filled afresh, the edit applies; an empty item row is no item.
    MemberRecord fresh = first;
    fresh.items = first.items + ":" + "&丨";
    ASSERT_TRUE(approve_manager("pw123"));
    ASSERT_TRUE(member_edits::save(session(), "C1", first, fresh, "", ""));
    EXPECT_EQ(server_card("C1").value(2), "A:3&丨");
}

TEST_F(BookedFigures, TwelveDesksAtOnceLeaveOneRowPerKey) {
    ASSERT_TRUE(approve_manager("pw123"));
    const StoreSession& s = session();
    const auto at_once = [this, &s](int command, const QStringList& values) {
        const DeskPackets packets = [&](int desk, int) {
            return QList<WireValues>{make_request_packet(build_request_text(command, values), s.token,
                                                         QStringLiteral("%1-%2").arg(command).arg(desk).toLatin1())};
        };
        QStringList refusals;
        const int applied = run_desks({server.port()}, 12, 1, packets, &refusals);
        refusals.removeDuplicates();
        return std::pair{applied, refusals};
    };
    const QString a = s.account, st = s.store;
    EXPECT_EQ(at_once(command::add_staff, {a, st, "newbie", "pw1", "小新", "员工", a, st}),
              (std::pair{1, QStringList{"用户名重复！"}}));
    EXPECT_EQ(at_once(command::register_staff, {a, st, "second", "pw2", "小二", "员工", a, st}),
              (std::pair{1, QStringList{"用户名重复！请重新输入"}}));
    EXPECT_EQ(server.rows(table_names::staff, {"用户名"}), (QList<QStringList>{{"boss"}, {"newbie"}, {"second"}}));
    // The one-per-store rows: made once, whichever command makes them, with the settings' defaults.
    EXPECT_EQ(at_once(command::create_hot_key_row, {a, st, a, st}).first, 12);
    EXPECT_EQ(server.rows(table_names::hot_keys, {"授权门店"}).size(), 1);
    EXPECT_EQ(at_once(command::set_paper_width, {a, st, "", "80mm", a, st}).first, 12);
    EXPECT_EQ(at_once(command::create_settings_record, {a, st, a, st}).first, 12);
    EXPECT_EQ(server.rows(table_names::system_settings, {"是否出存根", "图标大小", "备用3"}),
              (QList<QStringList>{{"否", "110", "80mm"}}));
}

TEST_F(BookedFigures, TheStoresLastManagerIsNeitherDeletedNorDemoted) {
    ASSERT_TRUE(approve_manager("pw123"));
    EXPECT_EQ(write({{command::delete_staff, {{"用户名", "boss"}, {"姓名", "老板"}, {"职务", "管理"}}}}),
              "不能删除门店的最后一名管理员！");
    const NamedFields demoted{{"用户名", "boss"}, {"密码", "pw123"}, {"姓名", "老板"}, {"职务", "员工"}, {"原用户名", "boss"}};
    EXPECT_EQ(write({{command::modify_staff, demoted}}), "不能取消门店最后一名管理员的管理职务！");
    // With a second manager, that one may step down; then the first is the last again.
    EXPECT_EQ(write({{command::add_staff, {{"用户名", "boss2"}, {"密码", "pw9"}, {"姓名", "店长"}, {"职务", "管理"}}}}), "");
    EXPECT_EQ(write({{command::modify_staff,
                      {{"用户名", "boss2"}, {"密码", "pw9"}, {"姓名", "店长"}, {"职务", "员工"}, {"原用户名", "boss2"}}}}),
              "");
    EXPECT_EQ(write({{command::delete_staff, {{"用户名", "boss"}, {"姓名", "老板"}, {"职务", "管理"}}}}),
              "不能删除门店的最后一名管理员！");
    EXPECT_EQ(write({{command::delete_staff, {{"用户名", "boss2"}, {"姓名", "店长"}, {"职务", "员工"}}}}), "");
    EXPECT_EQ(server.rows(table_names::staff, {"用户名", "职务"}), (QList<QStringList>{{"boss", "管理"}}));
}

TEST_F(BookedFigures, NamesTheSaleFileAndTheCategoryTreeCannotHoldAreRefused) {
    ASSERT_TRUE(approve_manager("pw123"));
    EXPECT_EQ(write({{command::add_item, {{"项目名称", "洗=剪"}, {"项目价格", "50"}, {"项目折扣", "10"}}}}),
              "项目名称不能包含“=”！");
    // Sent as they are: the desk's request filter would stop "_" before the server saw it.
    const StoreSession& s = session();
    WireConnection desk(server.port());
    for (const auto& [name, refusal] : {std::pair{"可乐￥", "商品名称不能包含“￥”！"}, std::pair{"雪碧_大", "商品名称不能包含“_”！"}}) {
        const QStringList values{s.account, s.store, "无条码商品", "", "", "", QString::fromUtf8(name), "3", "1", "", "",
                                 s.account, s.store};
        const auto reply = desk.exchange(make_request_packet(build_request_text(command::add_goods, values), s.token));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->value(1).as_text(), QString::fromUtf8(refusal));
    }
    EXPECT_EQ(server.rows(table_names::goods, {"商品名称"}), QList<QStringList>{{"可乐"}});
}
