// A lost card moved to a new number end to end against the real qelmar-server: the member row, its
// consumption lines, renewals and online purchases renumbered within the store, the fee line, the day
// line and the log; the checks on both roads; offline with the replay approved again; and two desks
// giving one new number at once.
#include "core/date_text.h"
#include "core/password_hash.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "members/card_replacement_store.h"
#include "members/member_management_window.h"

#include "server/desk_sales.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
const QString kConsumption = QStringLiteral("会员消费明细表");
const QString kRenewals = QStringLiteral("续费记录表");
const QString kPurchases = QStringLiteral("在线购买表");
// The store stands last here and in the three field lists below, because of_store reads it from
// the last column. Adding a field after it would make of_store drop every row.
const QStringList kMemberFields{"卡号", "客户姓名", "卡片余额", "到期日期", "授权账号", "授权门店"};
const QStringList kLineFields{"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员",
                              "授权账号", "授权门店"};
const QStringList kRenewalFields{"日期", "续费金额", "续费卡号", "授权账号", "授权门店"};
const QStringList kPurchaseFields{"购买项目", "卡号", "授权账号", "授权门店"};
// The day and log lists carry no store column, so their rows are compared whole and must not go
// through of_store.
const QStringList kDayFields{"日期", "现金笔数", "现金金额"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型"};

QString today() { return date_text(QDate::currentDate()); }

// The fields of the rows of one store.
QList<QStringList> of_store(const QList<QStringList>& rows, const QString& store = QStringLiteral("总店")) {
    QList<QStringList> kept;
    for (const QStringList& row : rows)
        if (row.last() == store)
            kept << row;
    return kept;
}

// The consumption line that a replacement adds, in the order of kLineFields. The fee stands in the
// amount column, while remaining items and balance both read 未改变, since paying the fee alters
// neither.
QStringList fee_line(const QString& card, const QString& fee) {
    return {card, today(), "补卡挂失", fee, "未改变", "未改变", "0", "老板", "acct1", "总店"};
}

// Seeds the server and the local files with the same rows for two stores, so one set of
// expectations serves both roads. Tests drive the window through replace(), then compare the
// tables: expect_moved() checks the result of a replacement, and the text from server_tables() and
// local_tables() shows that a refusal wrote nothing. The account owns both stores, so only the
// store column separates their cards.
class LostCardReplacement : public StoreTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp returns from that function only. The macro ends
        // this one as well, so nothing is seeded without a running server.
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        // The offline road checks the manager password without the server, so the employee row has
        // to be in the local file. It holds the hash of pw123, and its name 老板 is the operator
        // expected in the fee and log lines.
        ASSERT_TRUE(seed_local_row("员工表", {{"用户名", "boss"}, {"密码", hash_password("pw123")}, {"姓名", "老板"},
                                             {"职务", "管理"}, {"授权账号", "acct1"}, {"授权门店", "总店"}}));
        for (const QString& store : {QStringLiteral("总店"), QStringLiteral("别店")}) {
            add(kMembers, kMemberFields, {"C1", "张三", "80", "2030年1月1日", "acct1", store});
            add(kMembers, kMemberFields, {"C2", "李四", "5", "2029年1月1日", "acct1", store});
            QList<QStringList> lines;
            // Thirty lines show that the whole history moves and not just one row. The remainder
            // keeps the day between 1 and 28: i = 27 gives day 28, i = 28 starts again at day 1.
            for (int i = 0; i < 30; ++i)
                lines << QStringList{"C1", "2026年1月" + QString::number(i % 28 + 1) + "日", "洗剪吹", "10", "", "80", "0",
                                     "小王", "acct1", store};
            // One line of C2 follows those of C1 and must keep its number. With the fee line the
            // store then ends up with 30 + 1 + 1 = 32 lines.
            lines << QStringList{"C2", "2026年2月1日", "洗剪吹", "10", "", "5", "0", "小王", "acct1", store};
            add_rows(kConsumption, kLineFields, lines);
            add_rows(kRenewals, kRenewalFields, {{"2026年1月1日", "100", "C1", "acct1", store},
                                                 {"2026年3月1日", "50", "C1", "acct1", store},
                                                 {"2026年3月2日", "60", "C2", "acct1", store}});
            add(kPurchases, kPurchaseFields, {"烫发", "C1", "acct1", store});
        }
        // The new number is free in this store only: another store's card of that number stays its own.
        add(kMembers, kMemberFields, {"N1", "王五", "1", "2028年1月1日", "acct1", "别店"});
    }
    // Values pair with fields by position. A failed ASSERT leaves only this helper, not the test
    // that called it.
    void add(const QString& table, const QStringList& fields, const QStringList& values) {
        ASSERT_TRUE(server.insert_row(table, fields, values));
        ASSERT_TRUE(seed_local_row(table, fields, values));
    }
    // The server takes the rows in one call, the local file one by one; both keep the given order,
    // which the later comparisons rely on.
    void add_rows(const QString& table, const QStringList& fields, const QList<QStringList>& rows) {
        ASSERT_TRUE(server.insert_rows(table, fields, rows));
        for (const QStringList& row : rows)
            ASSERT_TRUE(seed_local_row(table, fields, row));
    }
    // Fills the group and confirms; the messages shown.
    QStringList replace(const QString& old_card, const QString& new_card, const QString& fee,
                        const QString& password = QStringLiteral("pw123")) {
        window.old_card_field()->setText(old_card);
        window.new_card_field()->setText(new_card);
        window.fee_field()->setText(fee);
        window.replacement_password_field()->setText(password);
        // Cleared after the fields are filled and just before the click, so the returned list
        // holds the messages of this attempt alone.
        recorder.messages.clear();
        window.replacement_button()->click();
        // The button has to be usable again after a refusal as well as after a success. EXPECT is
        // needed here, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(window.replacement_button()->isEnabled());
        return recorder.messages;
    }
    // Every table the replacement writes, as text, read by `rows` (the server's or the local files).
    template <typename Rows> static QString tables(Rows rows) {
        // One text for all six tables makes a before and after comparison a single check. Each row
        // starts with its table name, so equal cells in two tables stay distinct and a failure
        // shows where the change is.
        QStringList parts;
        for (const auto& [table, fields] : {std::pair{kMembers, kMemberFields}, std::pair{kConsumption, kLineFields},
                                            std::pair{kRenewals, kRenewalFields}, std::pair{kPurchases, kPurchaseFields},
                                            std::pair{QStringLiteral("账目数据"), kDayFields},
                                            std::pair{QStringLiteral("操作日志表"), kLogFields}})
            for (const QStringList& row : rows(table, fields))
                parts << table + ": " + row.join(u'|');
        return parts.join(u'\n');
    }
    QString server_tables() {
        return tables([this](const QString& table, const QStringList& fields) { return server.rows(table, fields); });
    }
    static QString local_tables() { return tables(local_rows); }
    // The card numbers of the store's rows of a table.
    QStringList cards(const QList<QStringList>& rows, int column, const QString& store = QStringLiteral("总店")) {
        // The column is an index into the field list the rows were read with: 0 for members and
        // consumption, 1 for purchases, 2 for renewals. The rows must still end in the store.
        QStringList numbers;
        for (const QStringList& row : of_store(rows, store))
            numbers << row[column];
        return numbers;
    }
    // The card and its records as the server (local false) or the local files hold them.
    void expect_moved(bool local, const QString& fee) {
        // Chooses the road once, so every expectation below is the same for the server and for the
        // local files.
        const auto rows = [&](const QString& table, const QStringList& fields) {
            return local ? local_rows(table, fields) : server.rows(table, fields);
        };
        const QList<QStringList> members = of_store(rows(kMembers, kMemberFields));
        // Only the number differs from the seeded row: name, balance and expiry stay with the
        // card, and its place before C2 is kept.
        EXPECT_EQ(members, (QList<QStringList>{{"N1", "张三", "80", "2030年1月1日", "acct1", "总店"},
                                              {"C2", "李四", "5", "2029年1月1日", "acct1", "总店"}}));
        const QList<QStringList> lines = of_store(rows(kConsumption, kLineFields));
        // Fatal, because the checks below split the list at fixed places: 31 seeded lines, then
        // the fee line.
        ASSERT_EQ(lines.size(), 32);
        // QStringList(30, "N1") is thirty copies of the number, followed by the untouched line of
        // C2.
        EXPECT_EQ(cards(lines.mid(0, 31), 0), QStringList(30, "N1") << "C2");
        EXPECT_EQ(lines.last(), fee_line("N1", fee));
        EXPECT_EQ(cards(rows(kRenewals, kRenewalFields), 2), (QStringList{"N1", "N1", "C2"}));
        EXPECT_EQ(cards(rows(kPurchases, kPurchaseFields), 1), QStringList{"N1"});
        // No day line is seeded, so the one found must come from the replacement: one payment,
        // with the fee as its amount.
        EXPECT_EQ(rows("账目数据", kDayFields), (QList<QStringList>{{today(), "1", fee}}));
        // Another store's rows of both numbers are its own.
        EXPECT_EQ(cards(rows(kMembers, kMemberFields), 0, "别店"), (QStringList{"C1", "C2", "N1"}));
        EXPECT_EQ(cards(rows(kConsumption, kLineFields), 0, "别店"), QStringList(30, "C1") << "C2");
        EXPECT_EQ(cards(rows(kRenewals, kRenewalFields), 2, "别店"), (QStringList{"C1", "C1", "C2"}));
        EXPECT_EQ(cards(rows(kPurchases, kPurchaseFields), 1, "别店"), QStringList{"C1"});
    }

    // Declared before the window, so the recorder is destroyed after it and still exists while the
    // window goes away.
    MessageRecorder recorder;
    MemberManagementWindow window{session()};
};
} // namespace

TEST_F(LostCardReplacement, MovesTheCardWithItsHistoryAndBooksTheFee) {
    EXPECT_EQ(replace("C1", "N1", "20"), QStringList{kCardReplacedMessage});
    expect_moved(false, "20");
    expect_moved(true, "20");
    EXPECT_EQ(server.rows("操作日志表", kLogFields),
              (QList<QStringList>{{"补卡挂失:原卡号:C1新卡号:N1", "20", "老板", "补卡挂失"}}));
    // The local log words the same action differently: a dash after 补卡挂失 and no colon after 原卡号.
    // Both texts are fixed on purpose here, so a change to one road shows up.
    EXPECT_EQ(local_rows("操作日志表", kLogFields),
              (QList<QStringList>{{"补卡挂失-原卡号C1新卡号:N1", "20", "老板", "补卡挂失"}}));
    // A success empties the password too, so the next replacement has to be confirmed afresh.
    for (const QLineEdit* field : {window.old_card_field(), window.new_card_field(), window.fee_field(),
                                   window.replacement_password_field()})
        EXPECT_TRUE(field->text().isEmpty());
    // What the server has already taken must not be queued as well, or a later replay would book
    // it twice.
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(LostCardReplacement, AFeeOfNothingOrZeroStillCountsOne) {
    // An empty fee is accepted and stored as "0", the same as a typed zero.
    EXPECT_EQ(replace("C1", "N1", ""), QStringList{kCardReplacedMessage});
    EXPECT_EQ(replace("C2", "N2", "0"), QStringList{kCardReplacedMessage});
    // Skipping the 31 seeded lines leaves just the two fee lines, in the order the cards were
    // replaced.
    EXPECT_EQ(of_store(server.rows(kConsumption, kLineFields)).mid(31), (QList<QStringList>{fee_line("N1", "0"), fee_line("N2", "0")}));
    // The count rises even when no money is taken: two replacements at 0 give the count 2 and the
    // amount 0.
    EXPECT_EQ(server.rows("账目数据", kDayFields), (QList<QStringList>{{today(), "2", "0"}}));
    EXPECT_EQ(local_rows("账目数据", kDayFields), (QList<QStringList>{{today(), "2", "0"}}));
    EXPECT_EQ(cards(server.rows(kMembers, kMemberFields), 0), (QStringList{"N1", "N2"}));
}

TEST_F(LostCardReplacement, ChecksInOrderChangeNothingOnBothRoads) {
    struct Case {
        QString old_card, new_card, fee, password, message;
    };
    // The cases run through empty numbers, the fee, the password and then the card numbers. A fee
    // with three decimals such as 1.005 is refused rather than rounded. C1 to C1 reports the new
    // number as taken, because the old card itself holds it.
    const QList<Case> cases{
        {"", "N1", "5", "pw123", "补卡原卡号不能为空！"},
        {"C1", "", "5", "pw123", "补卡新会员卡号不能为空！"},
        {"C1", "N1", "五元", "pw123", kBadFeeMessage},
        {"C1", "N1", "1.005", "pw123", kBadFeeMessage},
        {"C1", "N1", "-5", "pw123", kNegativeFeeMessage},
        {"C1", "N1", "5", "", "请输入管理员密码！"},
        {"C1", "N1", "5", "wrong", "管理密码输入错误！"},
        {"C1", "C2", "5", "pw123", kNewCardTakenMessage},
        {"C1", "C1", "5", "pw123", kNewCardTakenMessage},
        {"C9", "N1", "5", "pw123", kOldCardMissingMessage},
        {"X7", "N2", "5", "pw123", kOldCardMissingMessage}, // another store's card
    };
    // Added before the snapshots are taken, otherwise this row itself would count as a change.
    add(kMembers, kMemberFields, {"X7", "赵六", "0", "", "acct1", "别店"});
    const QString before_server = server_tables(), before_local = local_tables();
    // All eleven cases run on each road against the same snapshots, so a write by any of the 22
    // attempts would show at the end.
    for (const bool offline : {false, true}) {
        session().offline = offline;
        for (const Case& c : cases)
            EXPECT_EQ(replace(c.old_card, c.new_card, c.fee, c.password), QStringList{c.message})
                << c.old_card.toStdString() << " " << c.new_card.toStdString() << " " << c.fee.toStdString()
                << (offline ? " offline" : " online");
    }
    EXPECT_EQ(server_tables(), before_server);
    EXPECT_EQ(local_tables(), before_local);
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(LostCardReplacement, TheServerRefusesByItself) {
    // Sends the command directly, without the window's checks. It returns the server's error text,
    // or an empty string when the command was accepted.
    const auto send = [](int command, const QString& old_card, const QString& new_card) {
        NamedFields fields{{"原卡号", old_card}, {"新卡号", new_card}};
        // Only the consumption command names its table, made of account, store and table name.
        if (command == command::replace_card_consumption)
            fields.insert("明细表", "acct1总店会员消费明细表");
        const auto sent = send_without_reply(session(), command, fields);
        return sent ? QString() : sent.error().message;
    };
    // Must come before approve_manager: the same move is refused here for want of approval,
    // whatever the card numbers are.
    EXPECT_FALSE(send(command::replace_card, "C1", "N1").isEmpty()); // no manager approval
    ASSERT_TRUE(approve_manager("pw123"));
    EXPECT_EQ(send(command::replace_card, "C1", "C2"), kNewCardTakenMessage);
    EXPECT_EQ(send(command::replace_card, "C2", "C2"), kNewCardTakenMessage);
    EXPECT_EQ(send(command::replace_card, "C9", "N1"), kOldCardMissingMessage);
    // Each of the three commands has to refuse an empty old number by itself, since each can be
    // sent alone.
    for (const int command : {command::replace_card, command::replace_card_consumption, command::replace_card_records})
        EXPECT_EQ(send(command, "", "N1"), QStringLiteral("补卡原卡号不能为空！")) << command;
    // The session belongs to 总店 but the table text names 别店. The server must refuse it even with
    // the approval given, and the check below shows that the lines kept their number.
    const auto wrong_table = send_without_reply(session(), command::replace_card_consumption,
                                                {{"明细表", "acct1别店会员消费明细表"}, {"原卡号", "C1"}, {"新卡号", "N1"}});
    EXPECT_FALSE(wrong_table);
    EXPECT_EQ(cards(server.rows(kConsumption, kLineFields), 0), QStringList(30, "C1") << "C2");
    // A card number is held once per store, whatever writes it.
    EXPECT_FALSE(server.insert_row(kMembers, kMemberFields, {"C1", "重复", "0", "", "acct1", "总店"}));
    // The account is part of what makes a number unique, so another account's store of the same
    // name may hold C1 too.
    EXPECT_TRUE(server.insert_row(kMembers, kMemberFields, {"C1", "别人", "0", "", "acct2", "总店"}));
}

TEST_F(LostCardReplacement, OfflineReplacementIsOneQueueEntryReplayedAfterTheManagerApprovesAgain) {
    session().offline = true;
    EXPECT_EQ(replace("C1", "N1", "20"), QStringList{kCardReplacedMessage});
    expect_moved(true, "20");
    EXPECT_EQ(local_rows("操作日志表", kLogFields),
              (QList<QStringList>{{"补卡挂失-原卡号C1新卡号:N1", "20", "老板", "补卡挂失"}}));
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1);
    QStringList codes;
    // Takes the request code out of the text: for "{110}{acct1}…" the part before the first
    // closing brace is "{110", and dropping one character leaves "110".
    for (const QString& text : queue[0])
        codes << text.section(u'}', 0, 0).mid(1);
    // The requests travel as one entry, and their order is the order in which the replay sends
    // them. The card row comes first.
    EXPECT_EQ(codes, (QStringList{"110", "111", "112", "97", "98", "37", "38", "1"}));
    // The new number stands before the old one in the request. Swapping them would move the card
    // the wrong way.
    EXPECT_EQ(queue[0][0], QStringLiteral("{110}{acct1}{总店}{N1}{acct1}{总店}{C1}"));
    EXPECT_EQ(queue[0][1], QStringLiteral("{111}{acct1}{总店}{acct1总店会员消费明细表}{N1}{acct1}{总店}{C1}"));

    session().offline = false;
    // Drops the link, so the replay has to start on a new one.
    disconnect_server();
    int asked = 0;
    // The callback stands in for the password prompt. It reports success only when the reply
    // carries the manager's name, and it counts how often it is called.
    const SyncReport report = synchronise_offline_queue(session(), [&] {
        ++asked;
        const auto reply = approve_manager(QStringLiteral("pw123"));
        return reply && !reply->field(QStringLiteral("姓名")).isEmpty();
    });
    EXPECT_EQ(report.result, SyncResult::Done) << report.message.toStdString();
    // One approval covers all eight requests of the entry.
    EXPECT_EQ(asked, 1);
    // The local files were checked before the replay; now the server must have reached the same
    // state from the queue alone.
    expect_moved(false, "20");
    EXPECT_EQ(server.rows("操作日志表", kLogFields),
              (QList<QStringList>{{"补卡挂失:原卡号:C1新卡号:N1", "20", "老板", "补卡挂失"}}));
}

TEST_F(LostCardReplacement, TheMenuFillsTheOldCardNumber) {
    window.query_button()->click();
    ASSERT_EQ(window.card_list()->topLevelItemCount(), 2);
    window.card_list()->setCurrentItem(window.card_list()->topLevelItem(1));
    // Kept in a named list, because begin and end must come from the same object and the found
    // iterator points into it.
    const QList<QAction*> actions = window.card_menu()->actions();
    const auto item = std::find_if(actions.begin(), actions.end(),
                                   [](QAction* action) { return action->text() == QStringLiteral("补卡挂失"); });
    ASSERT_NE(item, actions.end());
    (*item)->trigger();
    // Compared with the selected row's own first cell, so the test does not depend on which card
    // is listed second.
    EXPECT_EQ(window.old_card_field()->text(), window.card_list()->topLevelItem(1)->text(0));
}

TEST_F(LostCardReplacement, OfTwoDesksGivingOneNewNumberOneIsRefused) {
    constexpr int kDesks = 8;
    QStringList old_cards;
    // Desks 0 and 1 use the seeded C1 and C2, so six more cards, D2 to D7, give each of the eight
    // desks a card of its own.
    for (int desk = 2; desk < kDesks; ++desk) {
        old_cards << "D" + QString::number(desk);
        ASSERT_TRUE(server.insert_row(kMembers, kMemberFields, {old_cards.last(), "", "0", "", "acct1", "总店"}));
    }
    old_cards = QStringList{"C1", "C2"} + old_cards;
    // The desks all send this session's token, so the approval is given once before they start.
    ASSERT_TRUE(approve_manager("pw123"));
    // Each desk asks for N1 with its own old card and its own request id, r0 to r7, so no request
    // can pass for a repeat of another.
    const DeskPackets move_to_n1 = [&](int desk, int) {
        const QString text = build_request_text(command::replace_card, {"acct1", "总店", "N1", "acct1", "总店", old_cards[desk]});
        return QList<WireValues>{make_request_packet(text, session().token, ("r" + QString::number(desk)).toLatin1())};
    };
    EXPECT_EQ(run_desks({server.port()}, kDesks, 1, move_to_n1), 1);
    const QStringList left = cards(server.rows(kMembers, kMemberFields), 0);
    EXPECT_EQ(left.count("N1"), 1);
    // Still eight cards: one now bears N1, the other seven keep their old numbers, and none was
    // lost or doubled.
    EXPECT_EQ(left.size(), kDesks);
}

TEST_F(LostCardReplacement, ADoubleClickedRowAsksTheCheckoutOfItsCardOrSaysItHasNone) {
    QSignalSpy checkout(&window, &MemberManagementWindow::checkout_requested);
    auto* empty = new QTreeWidgetItem(QStringList{"", "无卡号"});
    auto* card = new QTreeWidgetItem(QStringList{"C1", "张三"});
    // The tree takes ownership of both items here, so the test does not delete them.
    window.card_list()->addTopLevelItems({empty, card});
    recorder.messages.clear();
    emit window.card_list()->itemDoubleClicked(empty, 0);
    EXPECT_EQ(recorder.messages, QStringList{"卡号不能为空！"});
    EXPECT_EQ(checkout.count(), 0);
    // The click lands on the name column, yet the checkout must be asked for the number in the
    // first column.
    emit window.card_list()->itemDoubleClicked(card, 1);
    ASSERT_EQ(checkout.count(), 1);
    EXPECT_EQ(checkout.first().first().toString(), QStringLiteral("C1"));
}
