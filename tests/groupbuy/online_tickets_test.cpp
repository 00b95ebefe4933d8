// Online purchases against the real qelmar-server: the two lists, the ticket issued once whatever
// other desks do (the server's price credited, the ticket printed), and the refund of an unused one.
#include "groupbuy/online_purchase_store.h"
#include "groupbuy/online_ticket.h"
#include "groupbuy/online_tickets_window.h"

#include "core/gbk_text.h"
#include "core/online_purchase_rules.h"
#include "core/text_helpers.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/server_link.h"
#include "printing/receipt_layout.h"
#include "protocol/command_catalogue.h"
#include "protocol/table_definitions.h"

#include "server/schema.h"
#include "server/wire_connection.h"

#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
// The order of values that purchase() builds, so the two have to be changed together.
const QStringList kPurchaseFields{"购买日期", "购买项目", "项目价格", "卡号", "购买人预留信息", "是否验证", "授权账号", "授权门店"};
// Amount that can be withdrawn and number of sales, in the order the expected pairs below use,
// such as 88 and 1.
const QStringList kFundFields{"可提现金额", "卖出次数"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型"};
const QStringList kRequestFields{"支付凭证", "支付方式", "客户姓名", "客户电话", "状态", "授权账号", "授权门店"};

// The card number is made from the item, C before its name, so the list test can tell that column
// from the item's. The account is fixed, and only the store can be changed.
QStringList purchase(const QString& date, const QString& item, const QString& price, const QString& info,
                     const QString& state, const QString& store = QStringLiteral("总店")) {
    return {date, item, price, "C" + item, info, state, "acct1", store};
}

// Verified, "否", empty, refunded and another store's purchases, not in date order.
const QList<QStringList> kPurchases{
    purchase("2026-12-31 23:59:59", "按摩", "88", "李四 139", "否"),
    purchase("2026-05-09 10:00:00", "洗剪吹", "30", "张三 138", "是"),
    purchase("2027-01-01 00:00:00", "淘气堡", "199", "王五", ""),
    purchase("2026-12-31 08:00:00", "足疗", "50", "赵六", "退款"),
    purchase("2026-12-31 09:00:00", "按摩", "88", "别店", "", "分店"),
};

// The texts of one column from top to bottom, so that an expected list checks content, order and
// number of rows at once.
QStringList column(const QTreeWidget* list, int index) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(index);
    return texts;
}

// Finds a row by its item in column 1 and gives the first match. It returns null when there is
// none, so callers must name an item that the list shows.
QTreeWidgetItem* row_of(QTreeWidget* list, const QString& item) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == item)
            return list->topLevelItem(i);
    return nullptr;
}

// The purchase a list row shows, as the window sends it.
OnlinePurchase purchase_of_list_row(const QTreeWidgetItem& row) {
    // Reverses what the list displays: only the verified text becomes kVerifiedState, and any
    // other text becomes an empty state. The key is not in a visible column but in the user data
    // of column 0.
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
            row.text(5) == "已验证" ? kVerifiedState : QString(), row.data(0, Qt::UserRole).toString()};
}

class OnlineTicketsTest : public PrintingStoreTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from there. This check stops the fixture
        // as well, before it inserts into a server that may not be running.
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        // The rows go in as listed, and a later test counts on it by reaching the refunded and the
        // other store's purchase by key distance.
        ASSERT_TRUE(server.insert_rows(table_names::online_purchases, kPurchaseFields, kPurchases));
    }
    // Returns a list so that two cases stay apart: an empty list when no purchase has this
    // information, and a list with one empty text when it is there without a state.
    QStringList state_of(const QString& info) {
        for (const QStringList& row : server.rows(table_names::online_purchases, {"购买人预留信息", "是否验证"}))
            if (row[0] == info)
                return {row[1]};
        return {};
    }
    // The server's own row key, for tests that build a purchase without a list row. It is empty
    // when no purchase has this information.
    QString purchase_key(const QString& info) {
        for (const QStringList& row : server.rows(table_names::online_purchases, {"购买人预留信息", "_id"}))
            if (row[0] == info)
                return row[1];
        return {};
    }
    QList<QStringList> refund_requests() { return server.rows(server_tables::refund_requests, kRequestFields); }
    QList<QStringList> funds() { return server.rows(table_names::online_funds, kFundFields); }
    // Selects the purchase of the all-purchases list and issues its ticket.
    void issue(OnlineTicketsWindow& window, const QString& item) {
        // Cleared first, so that the messages afterwards belong to this one attempt.
        recorder.messages.clear();
        window.all_list()->setCurrentItem(row_of(window.all_list(), item));
        window.issue_selected_ticket();
    }

    MessageRecorder recorder;
};
} // namespace

TEST(OnlinePurchaseDays, SentAsFourDigitYearAndTwoDigitMonthAndDay) {
    // Month and day below ten, both with two digits, and a year below 1000: 987 must become 0987.
    // At this fixed width the order of the texts is the order of the days.
    const QList<std::pair<QDate, QString>> cases{{QDate(2026, 5, 9), "2026-05-09"},
                                                 {QDate(2026, 10, 10), "2026-10-10"},
                                                 {QDate(987, 1, 1), "0987-01-01"}};
    for (const auto& [day, text] : cases)
        EXPECT_EQ(online_purchases::day_text(day), text);
}

// Three of the five purchases may appear. The refunded one and the other store's are left out, and
// the rest come by date although they were inserted in another order.
TEST_F(OnlineTicketsTest, ListsTheStoresPurchasesNotRefundedByDate) {
    OnlineTicketsWindow window(session());
    window.load_online_purchases();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    // The busy sign must be gone once the load has ended, or the window would look as if it were
    // still waiting.
    EXPECT_TRUE(window.all_busy()->isHidden());
    EXPECT_EQ(column(window.all_list(), 0),
              (QStringList{"2026-05-09 10:00:00", "2026-12-31 23:59:59", "2027-01-01 00:00:00"}));
    EXPECT_EQ(column(window.all_list(), 1), (QStringList{"洗剪吹", "按摩", "淘气堡"}));
    EXPECT_EQ(column(window.all_list(), 3), (QStringList{"C洗剪吹", "C按摩", "C淘气堡"}));
    // A state of 否 and an empty state both show as waiting. Only 是 shows as verified.
    EXPECT_EQ(column(window.all_list(), 5), (QStringList{"已验证", "等待验证", "等待验证"}));
    // The key kept with each row is what issuing and refunding send to name the purchase, so no
    // row may lack it.
    for (int i = 0; i < window.all_list()->topLevelItemCount(); ++i)
        EXPECT_FALSE(window.all_list()->topLevelItem(i)->data(0, Qt::UserRole).toString().isEmpty());

    // Loaded again, the list is replaced, not added to.
    window.load_online_purchases();
    EXPECT_EQ(window.all_list()->topLevelItemCount(), 3);
}

TEST_F(OnlineTicketsTest, TheRangeRunsFromTheStartDayToTheEndDayIncluded) {
    struct Case {
        QDate from, to;
        QStringList items;
    };
    // The purchase at 23:59:59 on 31 December must still belong to that end day, while the one a
    // second later, at 00:00:00 on 1 January, must not. The last range lies after all purchases
    // and has to give an empty list.
    const QList<Case> cases{
        {QDate(2026, 12, 31), QDate(2026, 12, 31), {"按摩"}},
        {QDate(2026, 5, 9), QDate(2026, 12, 31), {"洗剪吹", "按摩"}},
        {QDate(2026, 12, 31), QDate(2027, 1, 1), {"按摩", "淘气堡"}},
        {QDate(2027, 1, 2), QDate(2027, 1, 5), {}},
    };
    // One window serves all ranges, so each query must also replace the rows of the one before.
    OnlineTicketsWindow window(session());
    for (const Case& c : cases) {
        SCOPED_TRACE(online_purchases::day_text(c.from).toStdString() + " "
                     + online_purchases::day_text(c.to).toStdString());
        window.start_picker()->setDate(c.from);
        window.end_picker()->setDate(c.to);
        window.query_online_purchases();
        EXPECT_EQ(column(window.range_list(), 1), c.items);
        EXPECT_TRUE(window.range_busy()->isHidden());
    }
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    // The server takes days only.
    const auto refused = request_record_set(session(), command::online_purchases_range,
                                            {{"起始日期", "2026-12-31' OR '1'='1"}, {"结束日期", "2027-01-01"}});
    // The start date begins with a proper day but has more text behind it. The request must fail
    // as a whole rather than answer for the part that can be read.
    EXPECT_FALSE(refused);
}

TEST_F(OnlineTicketsTest, OfflineTheWindowDoesNotOpen) {
    session().offline = true;
    // Goes through the function that opens the window, as the offline refusal has to come before
    // there is a window to use.
    open_online_tickets(session());
    EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
}

// Issues one ticket, then tries the same purchase again in three ways, and after each the funds
// and logs must be as the first issue left them. A second purchase with an altered price follows.
TEST_F(OnlineTicketsTest, IssuesATicketOnceCreditingTheServersPriceAndPrintsIt) {
    OnlineTicketsWindow window(session());
    window.load_online_purchases();
    issue(window, "按摩");
    EXPECT_EQ(recorder.messages, QStringList{"出票成功"});
    // The shown row is changed in place, without loading the list again.
    EXPECT_EQ(row_of(window.all_list(), "按摩")->text(5), "已验证");
    EXPECT_EQ(state_of("李四 139"), QStringList{"是"});
    EXPECT_EQ(funds(), (QList<QStringList>{{"88", "1"}}));
    // The credit is booked locally as well as on the server, and both must hold the same amount.
    EXPECT_EQ(local_rows(table_names::online_funds, {"可提现金额", "授权账号", "授权门店"}),
              (QList<QStringList>{{"88", "acct1", "总店"}}));
    // The two logs word the action differently, with a colon on the server and a hyphen in the
    // local table, so each needs its own expected row.
    const QList<QStringList> server_log{{"网络购票出票:按摩", "88", "老板", "网络购票出票"}};
    const QList<QStringList> local_log{{"网络购票出票-按摩", "88", "老板", "网络购票出票"}};
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields), server_log);
    EXPECT_EQ(local_rows(table_names::operation_log, kLogFields), local_log);
    EXPECT_TRUE(QFile::exists(pdf_path()));

    // The same row again, then a second desk whose list is older, then the command sent anyway.
    issue(window, "按摩");
    EXPECT_EQ(recorder.messages, QStringList{"该票已经过验证！"});
    OnlineTicketsWindow stale(session());
    // Copying the item takes its texts and the key in its user data. The tree owns the copy from
    // here on.
    stale.all_list()->addTopLevelItem(new QTreeWidgetItem(*row_of(window.all_list(), "按摩")));
    // Set back to waiting, so the window's own look at the row lets it pass and the refusal has to
    // come from the server.
    stale.all_list()->topLevelItem(0)->setText(5, "等待验证");
    issue(stale, "按摩");
    EXPECT_EQ(recorder.messages, QStringList{"该票已经过验证！"});
    // The refusal also corrects the old row, so this desk now sees the ticket as verified.
    EXPECT_EQ(stale.all_list()->topLevelItem(0)->text(5), "已验证");
    OnlinePurchase sent = purchase_of_list_row(*row_of(window.all_list(), "按摩"));
    // With the state cleared, the purchase itself no longer shows that its ticket was issued. The
    // server must find that out from its own row.
    sent.state.clear();
    // A copy of the session stands for the other desk.
    StoreSession other = session();
    EXPECT_EQ(online_purchases::issue_ticket(other, sent).error().message, kTicketIssuedMessage);
    // Still one sale of 88 after three further attempts.
    EXPECT_EQ(funds(), (QList<QStringList>{{"88", "1"}}));
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields), server_log);
    EXPECT_EQ(local_rows(table_names::operation_log, kLogFields), local_log);

    // A price of the desk's choosing is not credited: the server's own is.
    OnlinePurchase cheap = purchase_of_list_row(*row_of(window.all_list(), "淘气堡"));
    // The server holds 199 for this purchase. The total below is 88 + 199 = 287 with two sales,
    // where the sent price would have given 89.
    cheap.price = QStringLiteral("1");
    ASSERT_TRUE(online_purchases::issue_ticket(session(), cheap));
    EXPECT_EQ(funds(), (QList<QStringList>{{"287", "2"}}));
    // No command credits an amount.
    EXPECT_EQ(find_command(24), nullptr);
}

TEST_F(OnlineTicketsTest, AStaleKeyDateOrInformationIsRefused) {
    OnlineTicketsWindow window(session());
    window.load_online_purchases();
    const OnlinePurchase real = purchase_of_list_row(*row_of(window.all_list(), "淘气堡"));
    // Date and information are those of the other store's row, so the store is the only thing left
    // to refuse it by.
    const OnlinePurchase other_store = [&] {
        OnlinePurchase p = real;
        // The other store's purchase was inserted two rows after this one, so its key is taken as
        // two higher. A change in the order of kPurchases breaks this.
        p.key = QString::number(real.key.toInt() + 2); // the other store's purchase
        p.date = "2026-12-31 09:00:00";
        p.info = "别店";
        return p;
    }();
    struct Case {
        const char* what;
        OnlinePurchase sent;
        QString message;
    };
    OnlinePurchase wrong_date = real, wrong_info = real, no_key = real, refunded = real;
    // One second off, which shows that the time counts and not only the day.
    wrong_date.date = "2027-01-01 00:00:01";
    // One blank more at the end: the information has to match exactly and is not trimmed.
    wrong_info.info = "王五 ";
    no_key.key = "x";
    // The refunded purchase was inserted next after this one. Its date and information are the
    // right ones too, so the server finds the row and answers with its state instead of reporting
    // no such purchase.
    refunded.key = QString::number(real.key.toInt() + 1);
    refunded.date = "2026-12-31 08:00:00";
    refunded.info = "赵六";
    const QList<Case> cases{
        {"date", wrong_date, kNoSuchPurchaseMessage},     {"information", wrong_info, kNoSuchPurchaseMessage},
        {"key", no_key, kNoSuchPurchaseMessage},          {"another store's", other_store, kNoSuchPurchaseMessage},
        {"refunded", refunded, kTicketRefundedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto issued = online_purchases::issue_ticket(session(), c.sent);
        ASSERT_FALSE(issued);
        EXPECT_EQ(issued.error().message, c.message);
    }
    EXPECT_TRUE(funds().isEmpty());
    // The row is there and its state is still empty. An empty list would mean that the row was not
    // found.
    EXPECT_EQ(state_of("别店"), QStringList{""});
    EXPECT_TRUE(server.rows(table_names::operation_log, kLogFields).isEmpty());
}

// Runs six desks at once against one purchase that is still free. Each sends the same command over
// its own connection, and exactly one may succeed.
TEST_F(OnlineTicketsTest, TwoDesksIssuingOnePurchaseAtOnceIssueAndCreditItOnce) {
    OnlineTicketsWindow window(session());
    window.load_online_purchases();
    const OnlinePurchase sent = purchase_of_list_row(*row_of(window.all_list(), "淘气堡"));
    // Built once before the threads start, so all of them send the same text.
    const QString text = request_text(session(), command::issue_online_ticket,
                                      {{"购买日期", sent.date}, {"购买人预留信息", sent.info}, {"编号", sent.key}});
    // Counted by several threads at the same time, hence atomic. The comparison waits until they
    // have ended.
    std::atomic<int> issued = 0;
    std::vector<std::thread> desks;
    for (int desk = 0; desk < 6; ++desk)
        desks.emplace_back([&, desk] {
            WireConnection connection(server.port());
            // The desk number padded with zeros to sixteen characters, from 0000000000000001 to
            // 0000000000000006, so that each packet has an id of its own.
            const QByteArray id = QByteArray::number(desk + 1).rightJustified(16, '0');
            if (reply_ok(connection.exchange(make_batch_packet({text}, session().token, id))))
                ++issued;
        });
    // All threads must have ended before the count is read, and before the variables they use by
    // reference go out of scope.
    for (std::thread& desk : desks)
        desk.join();
    EXPECT_EQ(issued, 1);
    // The funds are checked besides the replies: a credit given twice would show here as 398 and
    // 2, even if only one desk was told of success.
    EXPECT_EQ(funds(), (QList<QStringList>{{"199", "1"}}));
}

TEST_F(OnlineTicketsTest, TheTicketsLinesWithAndWithoutStub) {
    const OnlinePurchase sold{"2026-12-31 23:59:59", "按摩", "88", "C1", "李四 139", "", "1"};
    // The rule between the parts of the ticket is 32 stars wide, and the expected text repeats it
    // three times.
    const QString stars = QString(32, u'*');
    const QString ticket = "门店名称:总店\r\n" + stars + "\r\n网络购票项目:    \r\n按摩\r\n金额:    88\r\n"
                           "购票时间:    2026-12-31 23:59:59\r\n预留信息:    李四 139\r\n" + stars
                           + "\r\n\r\n出票时间: 2026年12月31日10时00分00秒\r\n收银员: 老板\r\n支付方式: 网络支付\r\n"
                             "感谢您的光临，祝您生活愉快\r\n\r\n" + stars + "\r\n\r\n";
    EXPECT_EQ(online_ticket_text("总店", sold, "2026年12月31日10时00分00秒", "老板"), ticket);

    // The printed ticket carries the time of printing, which the test cannot know beforehand. The
    // lambda takes it out of the printed text and builds the rest anew, so that everything but the
    // time is compared.
    const auto body = [&](const QString& printed) {
        return online_ticket_text("总店", sold, quote_text(printed, "出票时间: ", "\r\n"), "老板");
    };
    // Without and with the stub. The flag is set in the session before printing, and the same flag
    // gives the expected text through with_stub_copy.
    for (const QString stub : {QStringLiteral("否"), QStringLiteral("是")}) {
        SCOPED_TRACE(stub.toStdString());
        session().stub_flag = stub;
        PrintDevice device;
        ASSERT_TRUE(print_online_ticket(device, session(), sold));
        // The receipt copy is stored in GBK, so it is decoded to find the time. The comparison
        // below is made on the bytes, which checks the encoding too.
        const QString printed = from_gbk(file_bytes(receipt_copy_path()));
        const QString expected = body(printed);
        EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(with_stub_copy(expected, stub)));
        EXPECT_TRUE(QFile::exists(pdf_path()));
    }
}

TEST_F(OnlineTicketsTest, TheTicketPrintsOnTheStoresPaperWithLogoAndQr) {
    // Logo and QR picture lie under paths made from the account. Both must be there before
    // printing, or the count of pictures below would fall short.
    ASSERT_TRUE(save_picture(store_logo_path(session().account), Qt::black, {64, 64}));
    ASSERT_TRUE(save_picture(store_qr_path(session().account), Qt::darkGray, {64, 64}));
    const OnlinePurchase sold{"2026-12-31 23:59:59", "按摩", "88", "C1", "李四 139", "", "1"};
    for (const auto& [width, roll] : {std::pair{QStringLiteral("58mm"), PaperRoll::mm58},
                                      std::pair{QStringLiteral("80mm"), PaperRoll::mm80}}) {
        SCOPED_TRACE(width.toStdString());
        // The local settings are removed and defined anew for each width. Otherwise the row of the
        // first pass would stand beside that of the second.
        ASSERT_TRUE(QFile::remove(local_table_path(table_names::system_settings)));
        ASSERT_TRUE(define_local_tables());
        ASSERT_TRUE(seed_local_row(table_names::system_settings, {{"是否出存根", "否"}, {"备用3", width},
                                                                  {"授权账号", "acct1"}, {"授权门店", "总店"}}));
        // Removed first, so that the file found at the end comes from this pass.
        QFile::remove(pdf_path());
        PrintDevice device;
        ASSERT_TRUE(print_online_ticket(device, session(), sold));
        EXPECT_EQ(device.roll(), roll);
        // Counts only the picture items among what was sent to the device: one for the logo and
        // one for the QR picture.
        int pictures = 0;
        for (const PrintItem& item : device.items())
            pictures += item.kind == PrintItem::Kind::picture ? 1 : 0;
        EXPECT_EQ(pictures, 2);
        EXPECT_TRUE(QFile::exists(pdf_path()));
    }
}

// Follows one refund from the form to the server, the logs and the operator's list. In between,
// purchases that are used or already refunded are sent again and must be turned away.
TEST_F(OnlineTicketsTest, TheRefundFormChecksInOrderAndFilesTheRefund) {
    OnlineTicketsWindow window(session());
    window.load_online_purchases();

    // A used ticket: stopped before the form opens.
    window.all_list()->setCurrentItem(row_of(window.all_list(), "洗剪吹"));
    window.refund_selected_purchase();
    EXPECT_EQ(recorder.messages, QStringList{kTicketRefundRefusedMessage});

    struct Case {
        QString proof, name, phone, message;
    };
    // The first case lacks everything and must name the proof. The next ones show that the proof
    // comes before the name and the name before the phone. A name of one blank counts as missing.
    const QList<Case> cases{{"", "", "", "请输入支付凭证！"},
                            {"", "钱七", "135", "请输入支付凭证！"},
                            {"wx001", " ", "135", "请输入客户姓名，已备Tovrin致电！"},
                            {"wx001", "钱七", "", "请输入客户电话，已备Tovrin致电！"}};
    recorder.messages.clear();
    window.all_list()->setCurrentItem(row_of(window.all_list(), "按摩"));
    {
        // Runs while refund_selected_purchase() waits for the modal form, so the whole dialogue
        // with the form has to happen in here.
        const auto form = when_modal<OnlineRefundWindow>([&](OnlineRefundWindow* form) {
            // The label of the proof field depends on the kind of payment: an account for the
            // first kind, an order number for the second.
            EXPECT_EQ(form->proof_label()->text(), "支付宝账号");
            form->payment_kind_list()->setCurrentIndex(1);
            EXPECT_EQ(form->proof_label()->text(), "交易订单号");
            for (const Case& c : cases) {
                SCOPED_TRACE(c.message.toStdString());
                recorder.messages.clear();
                // The focus is moved away first, so that finding it on the proof field afterwards
                // shows that the refusal put it there.
                form->name_field()->setFocus();
                form->proof_field()->setText(c.proof);
                form->name_field()->setText(c.name);
                form->phone_field()->setText(c.phone);
                form->submit_online_refund();
                EXPECT_EQ(recorder.messages, QStringList{c.message});
                // The focus goes to the proof field after each refusal, also when the name or the
                // phone was what was missing.
                EXPECT_EQ(form->focusWidget(), form->proof_field());
                EXPECT_TRUE(form->isVisible());
            }
            EXPECT_TRUE(refund_requests().isEmpty());
            recorder.messages.clear();
            // Proof and name are still filled from the last case, which lacked only the phone, so
            // this one text completes the form.
            form->phone_field()->setText("135");
            form->submit_online_refund();
            // If the submission did not close the form, it is closed here. The modal call then
            // returns and the checks below report the failure instead of the test waiting on.
            if (form->isVisible())
                form->reject();
        });
        window.refund_selected_purchase();
    }
    EXPECT_EQ(recorder.messages, QStringList{"提交成功，请等待1-3个工作日！"});
    // The refunded purchase leaves the shown list at once, without a new load.
    EXPECT_EQ(column(window.all_list(), 1), (QStringList{"洗剪吹", "淘气堡"}));
    // The marking of the purchase and the request below belong together: one without the other
    // would be half a refund.
    EXPECT_EQ(state_of("李四 139"), QStringList{"退款"});
    EXPECT_EQ(refund_requests(),
              (QList<QStringList>{{"wx001", "微信支付", "钱七", "135", "待处理", "acct1", "总店"}}));
    // The action text contains the price and the information of the purchase, and here both logs
    // use the same wording, unlike for an issued ticket.
    const QList<QStringList> log{
        {"退款网络购买项目，金额:88  预留信息:李四 139", "88", "老板", "退款网络购买项目"}};
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields), log);
    EXPECT_EQ(local_rows(table_names::operation_log, kLogFields), log);

    // Refunded, the purchase can no longer be issued nor refunded again; a used one sent anyway is refused
    // and nothing of the operation stays.
    const OnlinePurchase refunded{"2026-12-31 23:59:59", "按摩", "88", "", "李四 139", "", purchase_key("李四 139")};
    EXPECT_EQ(online_purchases::issue_ticket(session(), refunded).error().message, kTicketRefundedMessage);
    const RefundRequest request{"p", "支付宝", "n", "1"};
    EXPECT_EQ(online_purchases::file_refund(session(), refunded, request).error().message, kTicketAlreadyRefundedMessage);
    // Verified on the server but sent with an empty state, so that it passes for an unused one.
    const OnlinePurchase used{"2026-05-09 10:00:00", "洗剪吹", "30", "", "张三 138", "", purchase_key("张三 138")};
    EXPECT_EQ(online_purchases::file_refund(session(), used, request).error().message, kTicketRefundRefusedMessage);
    // The refund request sent alone, without the marking, is refused by the same rules.
    for (const auto& [purchase, refusal] : {std::pair{used, kTicketRefundRefusedMessage},
                                            std::pair{refunded, kTicketAlreadyRefundedMessage}}) {
        // An operation with this one command only. The refusal therefore cannot come from the
        // command that marks the purchase, and the request needs the same checks of its own.
        WriteOperation alone(session());
        alone.add(command::file_online_refund, {{"购买日期", purchase.date}, {"购买人预留信息", purchase.info},
                                                {"编号", purchase.key}, {"时间", "2026年12月31日10时00分00秒"},
                                                {"支付凭证", "p"}, {"支付方式", "支付宝"}, {"客户姓名", "n"},
                                                {"客户电话", "1"}});
        const auto filed = alone.commit();
        disconnect_server();
        ASSERT_FALSE(filed);
        EXPECT_EQ(filed.error().message, refusal);
    }
    EXPECT_EQ(state_of("张三 138"), QStringList{"是"});
    // Only the request filed through the form remains. None of the four refused attempts added
    // one.
    EXPECT_EQ(refund_requests().size(), 1);
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields), log);

    // The platform's operator lists the request with its purchase.
    QProcess tool;
    // The tool runs as a process of its own and needs the test server's environment to work on the
    // same data.
    tool.setProcessEnvironment(server.environment());
    tool.start(QStringLiteral(QELMAR_SERVER_PATH), {QStringLiteral("refunds")});
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0);
    // The last line break would give an empty part at the end. Dropping it makes the size the
    // number of requests.
    const QStringList listed = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(listed.size(), 1);
    // Only the end of the line is compared, from the account on, as what stands before it is not
    // fixed by this test. The fields are parted by tabs.
    EXPECT_TRUE(listed[0].endsWith("\tacct1\t总店\t" + purchase_key("李四 139") + "\t按摩\t88\t微信支付\twx001\t钱七\t135\t待处理"))
        << listed[0].toStdString();
}

// Checks the rule by itself, without store or server. Only the verified text refuses, and it does
// so with a message. A waiting or empty state is allowed silently.
TEST(TicketRefundGuard, VerifiedTicketIsNeverRefunded) {
    const struct {
        const char* verification;
        bool allowed;
    } cases[] = {{"已验证", false}, {"未验证", true}, {"", true}};
    for (const auto& c : cases) {
        // A new recorder for each case, so that the message of the refused one does not count
        // against the next.
        MessageRecorder recorder;
        EXPECT_EQ(ticket_refund_allowed(QString::fromUtf8(c.verification)), c.allowed) << c.verification;
        EXPECT_EQ(recorder.messages,
                  c.allowed ? QStringList() : QStringList{QStringLiteral("该票已经验证过，无法退款！")});
    }
}
