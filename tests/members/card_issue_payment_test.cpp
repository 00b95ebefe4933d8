// The card issue's payment and records, end to end against the real qelmar-server.
#include "members/card_issue_payment.h"
#include "sales/member_store.h"

#include "core/date_text.h"
#include "core/file_names.h"
#include "core/message_count.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "core/http_client.h"

#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/photo_ftp_server.h"
#include "support/python_server.h"
#include "support/store_test.h"
#include "server/desk_sales.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrlQuery>
#include <functional>
#include <QPrinterInfo>
#include "printing/receipt_layout.h"
#include "core/gbk_text.h"
#include <gtest/gtest.h>

namespace {
// The last day of a 31-day month, so that adding months also tests the month's end: six months
// later is 30 September and one month later 30 April, never a day in the following month.
const QDate kDay(2024, 3, 31);
const QString kDayText = QStringLiteral("2024年3月31日");
const QString kPassword = QStringLiteral("card-pass-1234");

// The member columns come from the table definition, so expected_member_row must list a value for
// each of them in that same order.
const QStringList& member_fields() { return find_table(table_names::members)->fields; }
const QStringList kDayFields{"日期", "新增会员", "现金笔数", "现金金额", "pos笔数", "pos金额", "支付宝笔数", "支付宝金额",
                             "微信笔数", "微信金额", "团购笔数", "团购金额", "授权账号", "授权门店"};
const QStringList kDetailFields{"时间", "金额", "类型", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};

// One issue and its expected outcome. The price is what the card is worth and the amount is what
// the customer pays, such as 1000 and 900; the months may be empty.
struct CardCase {
    QString kind;
    QString price;
    QString amount;
    QString months;
    QString method;
    QString expected_expiry;
    QString expected_balance;
};

// One issue per payment method, the three kinds of card among them.
const QList<CardCase> kCases{
    {"储值卡", "1000", "900", "12", "现金", "2025年3月31日", "1000"},
    {"次卡", "398", "279", "6", "刷卡", "2024年9月30日", "0"},
    {"期限卡", "1280", "1152", "1", "支付宝", "2024年4月30日", "0"},
    {"储值卡", "500", "500", "", "微信", "2024年3月31日", "500"},
    {"次卡", "99", "84", "3", "团购", "2024年6月30日", "0"},
};

// Builds a complete input in which only the card number and the values of the case vary, so a
// difference between two rows points to the case.
CardIssueInput input_of(const CardCase& c, const QString& card_number) {
    CardIssueInput in;
    in.card_number = card_number;
    in.customer_name = QStringLiteral("张三");
    in.mobile = QStringLiteral("13800000000");
    in.birthday = QStringLiteral("1990-01-02");
    in.reception_staff = QStringLiteral("小李");
    in.remark = QStringLiteral("老客户介绍");
    in.card_password = kPassword;
    in.card_name = c.kind + QStringLiteral("A");
    in.card_kind = c.kind;
    in.price = c.price;
    in.amount = c.amount;
    in.in_store_discount = QStringLiteral("9");
    in.included_items = QStringLiteral("洗剪吹:10&丨");
    in.months = c.months;
    in.payment_method = c.method;
    in.issue_date = kDay;
    return in;
}

// Gives the row as it should be stored. The password cannot be foretold from the input, so the
// caller passes in the stored value and checks it separately. The amount column takes the sum
// paid, not the price, and the photo name is filled in even when no photo was taken.
QStringList expected_member_row(const CardIssueInput& in, const CardCase& c, const QString& stored_password) {
    return {in.card_number, in.customer_name, in.mobile, in.birthday, in.reception_staff, in.remark,
            stored_password, in.card_name, in.card_kind, in.amount, kDayText, c.expected_expiry,
            in.in_store_discount, in.included_items, c.expected_balance, "正常", "0", "老板", "acct1", "总店",
            "", "", "acct1总店" + in.card_number + ".jpg"};
}

// Base of the issue tests. Each runs the whole issue through the client and then compares the
// server's tables, the local ones, the queue and the messages.
class CardIssuePayment : public PrintingStoreTest {
protected:
    void SetUp() override {
        // Has to be in the environment before the base SetUp, because the server is up once that
        // returns.
        qputenv("QELMAR_SERVER_SMS_QUOTA_DEFAULT", "0");
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
    }
    // The outcome is optional: tests that care only about success and the recorded messages leave
    // it out.
    bool issue(const CardIssueInput& input, CardIssueOutcome* outcome = nullptr) {
        return issue_member_card(session(), input, outcome);
    }

    // Reads the server's day lines; the local ones are read separately wherever the two are
    // compared.
    QList<QStringList> day_rows() { return server.rows(table_names::accounts, kDayFields); }

    MessageRecorder recorder;
};

TEST(CardIssueValues, ExpiryBalanceAndMessagePieces) {
    EXPECT_EQ(card_issues::expiry_date(QDate(2016, 5, 5), QStringLiteral("12")), QStringLiteral("2017年5月5日"));
    // January has no counterpart to its 31st in February, so the date falls back to the last day,
    // the 29th in the leap year 2016.
    EXPECT_EQ(card_issues::expiry_date(QDate(2016, 1, 31), QStringLiteral("1")), QStringLiteral("2016年2月29日"));
    // An empty term adds no months, and the card expires on the day of issue.
    EXPECT_EQ(card_issues::expiry_date(QDate(2016, 5, 5), QString()), QStringLiteral("2016年5月5日"));
    // A term that is no whole number of months is refused, never read as 0 or cut to its whole part.
    for (const char* term : {"12.0", "1.5", " 12", "1e1", "１２", "-1"})
        EXPECT_FALSE(card_issues::expiry_date(QDate(2016, 5, 5), QString::fromUtf8(term))) << term;
    // Only the stored-value card opens with its price as balance; a card counted by visits opens
    // with 0.
    EXPECT_EQ(card_issues::opening_balance(QStringLiteral("储值卡"), QStringLiteral("1000")), QStringLiteral("1000"));
    EXPECT_EQ(card_issues::opening_balance(QStringLiteral("次卡"), QStringLiteral("1000")), QStringLiteral("0"));
    // A message of 67 characters is one piece and the 68th starts a second. 67 Latin letters also
    // make one piece.
    EXPECT_EQ(text_message_count(QString(67, QChar(0x4E2D))), 1);
    EXPECT_EQ(text_message_count(QString(68, QChar(0x4E2D))), 2);
    EXPECT_EQ(text_message_count(QString(67, QLatin1Char('a'))), 1);
}

TEST(CardIssueValues, PhotoNamesRefusePathParts) {
    EXPECT_EQ(member_photo_name("acct1", "总店", "001"), QStringLiteral("acct1总店001.jpg"));
    // A card number becomes part of a file name, so one with a separator or with two dots yields
    // an empty name instead of a path outside the photo folder.
    for (const QString card : {"../x", "a/b", "a\\b", ".."})
        EXPECT_TRUE(member_photo_name("acct1", "总店", card).isEmpty()) << card.toStdString();
    // For the remote name only the ending and the lack of a slash are fixed here; the name itself
    // is left open.
    const QString remote = member_photo_remote_name("acct1", "总店", "0001");
    EXPECT_TRUE(remote.endsWith(".jpg"));
    EXPECT_FALSE(remote.contains('/'));
    EXPECT_TRUE(member_photo_remote_name("acct1", "总店", "a/b").isEmpty());
}

// Issues all five cases on one day and then compares every table the issue writes. Since the cases
// share the day, the day line must gather them all, while members and log get a row for each.
TEST_F(CardIssuePayment, EachKindAndMethodOnlineWritesServerAndMirror) {
    for (int i = 0; i < kCases.size(); ++i) {
        const CardCase& c = kCases[i];
        CardIssueOutcome outcome;
        ASSERT_TRUE(issue(input_of(c, QStringLiteral("NO%1").arg(i)), &outcome))
            << c.method.toStdString() << " " << recorder.messages.join(" | ").toStdString();
        EXPECT_EQ(outcome.message, kCardIssuedMessage);
        EXPECT_TRUE(outcome.receipt_error.isEmpty()) << outcome.receipt_error.toStdString();
    }
    const auto members = server.rows(table_names::members, member_fields());
    const auto local_members = local_rows(table_names::members, member_fields());
    ASSERT_EQ(members.size(), kCases.size());
    // The comparison covers all member columns, so the local row must carry the very same stored
    // password as the server's.
    EXPECT_EQ(local_members, members);
    for (int i = 0; i < kCases.size(); ++i) {
        const CardIssueInput in = input_of(kCases[i], QStringLiteral("NO%1").arg(i));
        // Column 6 is the stored password. It must not contain the clear text, must match the
        // right password and must not match another one.
        const QString stored = members[i][6];
        EXPECT_FALSE(stored.contains(kPassword));
        EXPECT_TRUE(members::card_password_matches(kPassword, stored));
        EXPECT_FALSE(members::card_password_matches(QStringLiteral("other"), stored));
        EXPECT_EQ(members[i], expected_member_row(in, kCases[i], stored));
    }
    // Five new members, and for each method one payment with the amount paid. Cash shows 900, not
    // the price of 1000.
    const QList<QStringList> expected_day{{kDayText, "5", "1", "900", "1", "279", "1", "1152", "1", "500", "1",
                                           "84", "acct1", "总店"}};
    EXPECT_EQ(day_rows(), expected_day);
    EXPECT_EQ(local_rows(table_names::accounts, kDayFields), expected_day);

    const auto details = server.rows(table_names::alipay_wechat, kDetailFields);
    // Of the five methods only Alipay and WeChat leave a detail line. The time in the first column
    // is cut off before the comparison with fixed values, but is part of the comparison between
    // server and local rows.
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0].mid(1), QStringList({"1152", "支付宝支付", "acct1", "总店"}));
    EXPECT_EQ(details[1].mid(1), QStringList({"500", "微信支付", "acct1", "总店"}));
    EXPECT_EQ(local_rows(table_names::alipay_wechat, kDetailFields), details);

    const auto logs = server.rows(table_names::operation_log, kLogFields);
    ASSERT_EQ(logs.size(), kCases.size());
    // The price in the log text is the sum paid, 900, like the amount column beside it.
    EXPECT_EQ(logs[0], QStringList({"新增会员卡:储值卡 卡号:NO0 办卡价格:900", "900", "老板", "办理会员/现金",
                                    "acct1", "总店"}));
    EXPECT_EQ(logs[4][3], QStringLiteral("办理会员/团购"));
    // The local log keeps the same lines, with its own form of the action text.
    const auto local_logs = local_rows(table_names::operation_log, kLogFields);
    ASSERT_EQ(local_logs.size(), kCases.size());
    EXPECT_EQ(local_logs[0], QStringList({"新增会员卡-储值卡 卡号:NO0 办卡价格:900", "900", "老板", "办理会员/现金",
                                          "acct1", "总店"}));
    EXPECT_EQ(recorder.messages.count(kCardIssuedMessage), kCases.size());
    EXPECT_TRUE(QFile::exists(pdf_path()));
    // Online nothing may be left in the queue, or a later replay would book the issue again.
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

// Issues an Alipay card and then a cash card, so that the queue shows what differs between methods
// and between the first and a later issue of the day.
TEST_F(CardIssuePayment, OfflineWritesLocalRowsAndQueuesInOrder) {
    session().offline = true;
    ASSERT_TRUE(issue(input_of(kCases[2], QStringLiteral("OFF1"))));
    ASSERT_TRUE(issue(input_of(kCases[0], QStringLiteral("OFF2"))));

    // One queue entry per issue, its requests in order.
    const QList<QStringList> queue = read_offline_queue();
    QList<QStringList> codes;
    for (const QStringList& entry : queue) {
        codes.append(QStringList());
        for (const QString& text : entry) {
            // Cuts the request number out of the text: from {197}{acct1} the part before the first
            // closing brace is {197, and without its first character 197.
            codes.last() << text.section(u'}', 0, 0).mid(1);
            // The queue is kept between runs of the connection, so the clear password must not
            // appear in any request.
            EXPECT_FALSE(text.contains(kPassword));
        }
    }
    // Request 37 creates the day line and appears only in the first entry, because the second
    // issue finds the line already there. The takings follow it: the line must exist before an
    // amount can be added.
    EXPECT_EQ(codes, QList<QStringList>({{"197", "1", "37", "200", "43"}, {"197", "1", "198"}}));
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue[0].value(2), build_request_text(37, {"acct1", "总店", kDayText, "acct1", "总店"}));
    EXPECT_EQ(queue[0].value(3), build_request_text(200, {"acct1", "总店", "1152", "acct1", "总店", kDayText}));

    const auto members = local_rows(table_names::members, member_fields());
    ASSERT_EQ(members.size(), 2);
    EXPECT_TRUE(members::card_password_matches(kPassword, members[1][6]));
    EXPECT_EQ(members[1], expected_member_row(input_of(kCases[0], "OFF2"), kCases[0], members[1][6]));
    // Both issues share one local day line: two members, 900 in cash and 1152 by Alipay. Methods
    // without a payment stay blank.
    EXPECT_EQ(local_rows(table_names::accounts, kDayFields),
              QList<QStringList>({{kDayText, "2", "1", "900", "", "", "1", "1152", "", "", "", "", "acct1", "总店"}}));
    const auto details = local_rows(table_names::alipay_wechat, {"金额", "类型"});
    EXPECT_EQ(details, QList<QStringList>({{"1152", "支付宝支付"}}));
    const auto logs = local_rows(table_names::operation_log, kLogFields);
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs[0][0], QStringLiteral("新增会员卡-期限卡 卡号:OFF1 办卡价格:1152"));
    // Until the replay the server must know nothing of either card.
    EXPECT_TRUE(server.rows(table_names::members, {"卡号"}).isEmpty());
    EXPECT_EQ(recorder.messages.count(kCardIssuedMessage), 2);
}

// Checks that the replay brings the server to the state the local tables already have.
TEST_F(CardIssuePayment, OfflineIssuesReachTheServerWhenTheQueueIsReplayed) {
    session().offline = true;
    ASSERT_TRUE(issue(input_of(kCases[2], QStringLiteral("OFF1"))));
    ASSERT_TRUE(issue(input_of(kCases[0], QStringLiteral("OFF2"))));
    // Taken before the replay, so the server is measured against what was written offline. The
    // stored password is included: the queue has no clear text to derive it from, so the replay
    // has to deliver the value made at the time of issue.
    const auto local_members = local_rows(table_names::members, member_fields());
    const auto local_days = local_rows(table_names::accounts, kDayFields);

    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()), SyncResult::Done);
    EXPECT_TRUE(read_offline_queue().isEmpty());
    EXPECT_EQ(server.rows(table_names::members, member_fields()), local_members);
    EXPECT_EQ(day_rows(), local_days);
    EXPECT_EQ(server.rows(table_names::alipay_wechat, {"金额", "类型"}), QList<QStringList>({{"1152", "支付宝支付"}}));
    const auto logs = server.rows(table_names::operation_log, kLogFields);
    ASSERT_EQ(logs.size(), 2);
    // The server logs with its own colon form, although the local line of the same issue has a
    // hyphen.
    EXPECT_EQ(logs[1], QStringList({"新增会员卡:储值卡 卡号:OFF2 办卡价格:900", "900", "老板", "办理会员/现金", "acct1", "总店"}));
}

// Issues a number once and then again, on both roads. The second attempt uses another kind of card
// and another payment method, so anything it wrote would stand out in the day line or the detail
// table.
TEST_F(CardIssuePayment, DuplicateCardNumberIsRefusedAndNothingWritten) {
    for (const bool offline : {false, true}) {
        session().offline = offline;
        const QString number = offline ? QStringLiteral("DUP-OFF") : QStringLiteral("DUP-ON");
        ASSERT_TRUE(issue(input_of(kCases[0], number)));
        // The snapshots are taken after the first, successful issue, since that one rightly
        // changes the tables and, offline, the queue.
        const auto days = offline ? local_rows(table_names::accounts, kDayFields) : day_rows();
        const auto queue = read_offline_queue();
        const auto local_members = local_rows(table_names::members, {"卡号"});
        recorder.messages.clear();
        CardIssueOutcome outcome;
        EXPECT_FALSE(issue(input_of(kCases[2], number), &outcome));
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(recorder.messages, QStringList({kDuplicateCardMessage}));
        EXPECT_EQ(offline ? local_rows(table_names::accounts, kDayFields) : day_rows(), days);
        EXPECT_EQ(read_offline_queue(), queue);
        EXPECT_EQ(local_rows(table_names::members, {"卡号"}), local_members);
    }
    // The server knows only the card issued online; the offline one is still waiting in the queue.
    EXPECT_EQ(server.rows(table_names::members, {"卡号"}).size(), 1);
    EXPECT_EQ(server.rows(table_names::operation_log, {"行为"}).size(), 1);
    // The refused attempts were the ones paid by Alipay, so a single detail line here would come
    // from them.
    EXPECT_TRUE(server.rows(table_names::alipay_wechat, {"金额"}).isEmpty());
}

// Terms are whole months and amounts cents, in plain digits, on the server road and the offline road:
// what the server would refuse is refused before anything is written, queued or printed.
TEST_F(CardIssuePayment, TermsOfNoWholeMonthsAndAmountsBeyondTheCentAreRefusedOnBothRoads) {
    // Every row has one bad value, either the term or the amount. Among them are forms that a
    // lenient number parser may accept, such as an exponent, full-width digits or a leading space,
    // and an amount with more than two decimals.
    const struct {
        const char *months, *amount, *refusal;
    } cases[] = {
        {"12.0", "900", "卡种使用期限必须是整数月，请在卡种设置中修改！"},
        {"1.5", "900", "卡种使用期限必须是整数月，请在卡种设置中修改！"},
        {"1e1", "900", "卡种使用期限必须是整数月，请在卡种设置中修改！"},
        {"１２", "900", "卡种使用期限必须是整数月，请在卡种设置中修改！"},
        {" 12", "900", "卡种使用期限必须是整数月，请在卡种设置中修改！"},
        {"12", "85.69143", "办卡价格输入错误！"},
        {"12", "9e2", "办卡价格输入错误！"},
        {"12", "９００", "办卡价格输入错误！"},
        {"12", " 900", "办卡价格输入错误！"},
    };
    for (const bool offline : {false, true}) {
        session().offline = offline;
        int number = 0;
        for (const auto& c : cases) {
            CardCase card = kCases[0];
            card.months = QString::fromUtf8(c.months);
            card.amount = QString::fromUtf8(c.amount);
            recorder.messages.clear();
            // Each case gets its own card number, so a refusal cannot come from a duplicate.
            EXPECT_FALSE(issue(input_of(card, QStringLiteral("T%1").arg(++number))));
            EXPECT_EQ(recorder.messages, QStringList{QString::fromUtf8(c.refusal)}) << c.months << " " << c.amount;
        }
    }
    // One look at the end covers both roads: server, local tables and queue must all be empty
    // after the refusals.
    EXPECT_TRUE(server.rows(table_names::members, {"卡号"}).isEmpty());
    EXPECT_TRUE(day_rows().isEmpty());
    EXPECT_TRUE(local_rows(table_names::members, {"卡号"}).isEmpty());
    EXPECT_TRUE(local_rows(table_names::operation_log, {"行为"}).isEmpty());
    EXPECT_TRUE(read_offline_queue().isEmpty());
    // A whole term still adds its months.
    session().offline = false;
    // The counter-check: the same card with a plain term of 12 is accepted and expires a year
    // later, so the refusals above are due to the changed values.
    CardCase whole = kCases[0];
    whole.months = QStringLiteral("12");
    ASSERT_TRUE(issue(input_of(whole, QStringLiteral("T-WHOLE"))));
    EXPECT_EQ(server.rows(table_names::members, {"到期日期"}), (QList<QStringList>{{"2025年3月31日"}}));
}

// Sends the requests straight to the server from several desks at once. A check for the number
// made by each client beforehand could not decide this race; the server has to.
TEST_F(CardIssuePayment, OfDesksIssuingOneNumberAtOnceOneGetsItAndTheRestAreToldWhy) {
    constexpr int kDesks = 8;
    // Builds the packet for one desk. The second argument is not needed, as each desk sends a
    // single request.
    const DeskPackets issue_r1 = [](int desk, int) {
        const StoreSession& s = session();
        QStringList values{s.account, s.store, QStringLiteral("R1")};
        // Pads the three values to 17 so that the indexes below exist; the four appended
        // afterwards bring the request to 21 values, the same number as in the clear password
        // test.
        while (values.size() < 17)
            values << QString();
        values[11] = QStringLiteral("100"); // 办卡价格
        values[14] = QStringLiteral("10");  // 场内折扣
        values << s.operator_name << s.account << s.store << QString();
        // The last argument differs from desk to desk, so the server gets eight distinct requests
        // rather than one request repeated.
        return QList<WireValues>{make_request_packet(build_request_text(command::add_member, values), s.token,
                                                     ("r1-" + QString::number(desk)).toLatin1())};
    };
    QStringList refusals;
    EXPECT_EQ(run_desks({server.port()}, kDesks, 1, issue_r1, &refusals), 1);
    // One desk succeeds, and all seven others must get the duplicate message rather than some
    // general failure.
    EXPECT_EQ(refusals, QStringList(kDesks - 1, kDuplicateCardMessage));
    EXPECT_EQ(server.rows(table_names::members, {"卡号"}), (QList<QStringList>{{"R1"}}));
}

// A failed print must not undo the issue: the card is stored, the call returns true, and the
// customer's receipt survives as a file.
TEST_F(CardIssuePayment, WithoutPrinterTheIssueSaysSoOnceAndKeepsTheCopy) {
    // Without this variable printing no longer goes to the PDF file and needs a real printer.
    qunsetenv("QELMAR_PRINTING_PDF_FILE");
    const QString config = pdf_dir.filePath(QStringLiteral("none.conf"));
    qputenv("QELMAR_CONFIG", config.toLocal8Bit());
    // On a machine with a default printer the test could not see the failure it is about, and
    // would print on paper.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    CardIssueOutcome outcome;
    EXPECT_TRUE(issue(input_of(kCases[0], QStringLiteral("P1")), &outcome));
    // Exactly two messages, in this order: the printing problem, which names the copy's path, and
    // then the success.
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_TRUE(recorder.messages[0].startsWith(QStringLiteral("小票未打印：没有默认打印机"))) << recorder.messages[0].toStdString();
    EXPECT_TRUE(recorder.messages[0].contains(receipt_copy_path()));
    EXPECT_EQ(recorder.messages[1], kCardIssuedMessage);
    EXPECT_EQ(outcome.receipt_error, recorder.messages[0]);
    EXPECT_TRUE(from_gbk(file_bytes(receipt_copy_path())).contains(QStringLiteral("新办会员卡号:    P1")));
    EXPECT_EQ(server.rows(table_names::members, {"卡号"}), (QList<QStringList>{{"P1"}}));
    // The environment belongs to the whole process, so the setting is taken back for the tests
    // that follow.
    qunsetenv("QELMAR_CONFIG");
}

TEST_F(CardIssuePayment, ABlockedWordIsToldOnceAndNothingIsWritten) {
    CardIssueInput in = input_of(kCases[0], QStringLiteral("F1"));
    // The semicolon is one of the blocked words, and the remark is an ordinary free text in which
    // a user could type it.
    in.remark = QStringLiteral("a;b");
    EXPECT_FALSE(issue(in));
    EXPECT_EQ(recorder.messages, QStringList{"包含系统屏蔽字:  ;  请删除！"}); // no second failure message
    EXPECT_TRUE(server.rows(table_names::members, {"卡号"}).isEmpty());
    EXPECT_TRUE(day_rows().isEmpty());
    EXPECT_TRUE(local_rows(table_names::members, {"卡号"}).isEmpty());
}

// Without a method there is no column to book the payment in, so the issue must stop before the
// member is written.
TEST_F(CardIssuePayment, MissingPaymentMethodWritesNothing) {
    CardIssueInput in = input_of(kCases[0], QStringLiteral("X1"));
    in.payment_method.clear();
    EXPECT_FALSE(issue(in));
    EXPECT_EQ(recorder.messages, QStringList({"请选择收款方式！"}));
    EXPECT_TRUE(server.rows(table_names::members, {"卡号"}).isEmpty());
    EXPECT_TRUE(day_rows().isEmpty());
}

TEST_F(CardIssuePayment, ClearCardPasswordIsRefusedByTheServer) {
    // Built by hand to go past the client, which stores a password only in its protected form. The
    // ninth value is the password in clear text, and the server must refuse it.
    const QString text = build_request_text(
        197, {"acct1", "总店", "C1", "n", "m", "b", "s", "r", "clear-pass", "卡", "次卡", "1", kDayText, kDayText,
              "10", "", "0", "老板", "acct1", "总店", "p.jpg"});
    EXPECT_FALSE(request_record_set(session(), text));
    EXPECT_TRUE(server.rows(table_names::members, {"卡号"}).isEmpty());
}

// Two desks, or a desk and a replay, may both ask for the day line. The second request must
// succeed as well, yet add no row, or the day's takings would be split.
TEST_F(CardIssuePayment, SecondDayLineCreateKeepsOneLine) {
    const QString create = build_request_text(37, {"acct1", "总店", kDayText, "acct1", "总店"});
    EXPECT_TRUE(request_record_set(session(), create));
    EXPECT_TRUE(request_record_set(session(), create));
    EXPECT_EQ(day_rows().size(), 1);
    const auto reply = request_record_set(session(), command::day_line, {{"日期", kDayText}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->field_of(0, "日期"), kDayText);
}

// The welcome message depends on two tables: one holds its text, the other the signature and the
// number of pieces the store may still send.
class WelcomeMessage : public CardIssuePayment {
protected:
    void set_store_messages(const QString& welcome, const QString& signature, const QString& quota) {
        ASSERT_TRUE(server.insert_row(table_names::sms_reminders, {"会员办理提醒", "授权账号", "授权门店"},
                                      {welcome, "acct1", "总店"}));
        ASSERT_TRUE(server.insert_row("门店短信", {"授权账号", "授权门店", "短信条数", "会员办理提醒签名"},
                                      {"acct1", "总店", quota, signature}));
    }
    QList<QStringList> outbox() { return server.rows("短信发件箱", {"手机号", "内容", "条数", "状态"}); }
    // The chained value calls give an empty string when the row is missing, so the comparison
    // fails instead of the test crashing.
    QString quota() { return server.rows("门店短信", {"短信条数"}).value(0).value(0); }
};

// The signature in its brackets has 5 characters, the text 60 and the closing note 6. That makes
// 71, more than the 67 of one piece, so the message costs 2 and the quota falls from 5 to 3.
TEST_F(WelcomeMessage, SentWithTheQuotaLoweredByItsPieces) {
    set_store_messages(QString(60, QChar(0x6B22)), QStringLiteral("美发店"), QStringLiteral("5"));
    ASSERT_TRUE(issue(input_of(kCases[0], QStringLiteral("W1"))));
    const QString text = QStringLiteral("【美发店】") + QString(60, QChar(0x6B22)) + QStringLiteral("退订回复TD");
    EXPECT_EQ(outbox(), QList<QStringList>({{"13800000000", text, "2", "待发送"}}));
    EXPECT_EQ(quota(), QStringLiteral("3"));

    QProcess tool;
    // The tool runs as a process of its own and needs the server's environment to list the same
    // outbox.
    tool.setProcessEnvironment(server.environment());
    tool.start(QStringLiteral(QELMAR_SERVER_PATH), {QStringLiteral("outbox")});
    ASSERT_TRUE(tool.waitForFinished(20000));
    const QString listed = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(listed.contains(QStringLiteral("13800000000\t2\t") + text)) << listed.toStdString();
}

// The message needs two pieces and one is left. It is then not sent at all and the quota stays as
// it is, while the card is still issued.
TEST_F(WelcomeMessage, NotSentWithoutSignatureOrEnoughQuota) {
    set_store_messages(QString(60, QChar(0x6B22)), QStringLiteral("美发店"), QStringLiteral("1"));
    ASSERT_TRUE(issue(input_of(kCases[0], QStringLiteral("W2"))));
    EXPECT_TRUE(outbox().isEmpty());
    EXPECT_EQ(quota(), QStringLiteral("1"));
    EXPECT_EQ(recorder.messages.last(), kCardIssuedMessage);
}

TEST_F(WelcomeMessage, NotSentWithAnEmptySignature) {
    // The quota of ten is ample, so it cannot be what holds the message back.
    set_store_messages(QStringLiteral("欢迎"), QStringLiteral(""), QStringLiteral("10"));
    ASSERT_TRUE(issue(input_of(kCases[1], QStringLiteral("W3"))));
    EXPECT_TRUE(outbox().isEmpty());
}

// The server hands waiting messages to the message gateway: a loopback HTTP server here.
class GatewayDelivery : public WelcomeMessage {
protected:
    // The gateway and the delivery interval come before the base SetUp, which starts the server.
    // The short interval keeps the waiting in the tests brief.
    void SetUp() override {
        ASSERT_TRUE(gateway.start(QStringLiteral("recording_http_server.py")));
        qputenv("QELMAR_SERVER_SMS_DELIVERY_INTERVAL_MS", "100");
        WelcomeMessage::SetUp();
    }
    // Both variables are removed, or the servers of later tests would go on delivering to a
    // gateway that is gone.
    void TearDown() override {
        qunsetenv("QELMAR_SERVER_SMS_GATEWAY_URL");
        qunsetenv("QELMAR_SERVER_SMS_DELIVERY_INTERVAL_MS");
        WelcomeMessage::TearDown();
    }
    // Changes the gateway for a server that takes its settings from the environment at start: stop
    // it, set the address, start it again, then lead the client to the new instance. Setting the
    // variable alone would not reach the running process.
    void use_gateway_path(const QString& path) {
        server.stop();
        qputenv("QELMAR_SERVER_SMS_GATEWAY_URL", gateway.url(path).toUtf8());
        ASSERT_TRUE(server.start());
        server.point_client_here(); // the session lives in the server's database and outlasts the restart
    }
    // Fetches the bodies recorded so far, one form per line, oldest first. QUrlQuery leaves a plus
    // sign as it is, hence the replacement; a real plus arrives as %2B and is not affected, which
    // the +1 in the test's text checks.
    QList<QUrlQuery> received() {
        QList<QUrlQuery> forms;
        // Decoded as a form decoder does, where "+" is a space.
        for (const QByteArray& line : http_get(gateway.url(QStringLiteral("/bodies"))).split('\n'))
            if (!line.isEmpty())
                forms << QUrlQuery(QString::fromUtf8(line).replace(u'+', QStringLiteral("%20")));
        return forms;
    }
    // Waits until the condition holds, at most ten seconds.
    static bool eventually(const std::function<bool()>& condition) {
        // A hundred rounds of 100 ms. The condition is asked once more after the loop, so a
        // success during the last pause still counts.
        for (int i = 0; i < 100 && !condition(); ++i)
            QThread::msleep(100);
        return condition();
    }

    PythonServer gateway;
};

TEST_F(GatewayDelivery, AnswerDecidesTheMessagesState) {
    struct Case {
        QString path;
        QString state;
    };
    // The order matters: the last path leaves its message waiting. Any path after it would receive
    // that message too, and the count taken before the issue would no longer point to the new one.
    const QList<Case> cases{{"/sms", "已发送"}, {"/refuse", "发送失败"}, {"/broken", "待发送"}};
    set_store_messages(QStringLiteral("欢迎光临+1"), QStringLiteral("美发店"), QStringLiteral("10"));
    const QString text = QStringLiteral("【美发店】欢迎光临+1退订回复TD");
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path.toStdString());
        use_gateway_path(cases[i].path);
        // The recorder keeps the requests of all rounds, so this count is also the index of the
        // first request that belongs to the new card.
        const int before = received().size();
        ASSERT_TRUE(issue(input_of(kCases[0], QStringLiteral("G%1").arg(i))));
        // A waiting message is offered again on the next round.
        ASSERT_TRUE(eventually([&] { return received().size() >= before + 2 || outbox().last()[3] != "待发送"; }));
        // The wait above ends when the state has changed or when the message was offered twice.
        // Only then does waiting count as a result for the broken gateway, rather than as a
        // message not yet tried.
        ASSERT_TRUE(eventually([&] { return outbox().last()[3] == cases[i].state; }));
        const QUrlQuery form = received().value(before);
        EXPECT_EQ(form.queryItemValue("mobile", QUrl::FullyDecoded), QStringLiteral("13800000000"));
        EXPECT_EQ(form.queryItemValue("text", QUrl::FullyDecoded), text);
        EXPECT_EQ(form.queryItemValue("pieces"), QStringLiteral("1"));
        EXPECT_EQ(form.queryItemValue("store", QUrl::FullyDecoded), QStringLiteral("总店"));
    }
    // Three intervals of 100 ms leave time for further rounds. A message that was sent or refused
    // must keep its state and not be taken up again.
    QThread::msleep(300);
    EXPECT_EQ(outbox()[0][3], QStringLiteral("已发送"));
    EXPECT_EQ(outbox()[1][3], QStringLiteral("发送失败"));
}

// Adds an FTP server and a picture that stands for the photo just taken, so the upload runs
// against a real transfer.
class PhotoUpload : public CardIssuePayment {
protected:
    void SetUp() override {
        CardIssuePayment::SetUp();
        ASSERT_TRUE(ftp.start());
        ASSERT_TRUE(save_picture(photo_path(), Qt::darkCyan, {64, 48}));
    }
    QString photo_path() const { return QDir(ftp.root()).filePath(QStringLiteral("taken.jpg")); }

    PhotoFtpServer ftp;
};

TEST_F(PhotoUpload, PhotoIsKeptLocallyAndUploaded) {
    CardIssueInput in = input_of(kCases[0], QStringLiteral("P1"));
    in.photo_file = photo_path();
    CardIssueOutcome outcome;
    ASSERT_TRUE(issue(in, &outcome));
    EXPECT_TRUE(outcome.photo_error.isEmpty()) << outcome.photo_error.toStdString();
    // The local copy and the uploaded file must equal the picture byte for byte, each under its
    // own name: the plain one in the local folder, the remote one on the server.
    const QByteArray bytes = file_bytes(photo_path());
    EXPECT_EQ(file_bytes(QDir(member_photo_folder()).filePath("acct1总店P1.jpg")), bytes);
    const QString remote = member_photo_remote_name("acct1", "总店", "P1");
    EXPECT_EQ(file_bytes(ftp.remote(remote)), bytes);
}

// The photo is secondary: a failed upload is told to the user and given in the outcome, but the
// issue still succeeds.
TEST_F(PhotoUpload, FailedUploadIsReportedAndTheCardKept) {
    // The wrong password makes the login fail while the FTP server itself is running.
    qputenv("QELMAR_PHOTO_FTP_PASSWORD", "wrong");
    CardIssueInput in = input_of(kCases[1], QStringLiteral("P2"));
    in.photo_file = photo_path();
    CardIssueOutcome outcome;
    ASSERT_TRUE(issue(in, &outcome));
    EXPECT_TRUE(outcome.photo_error.startsWith(QStringLiteral("会员照片上传失败")));
    EXPECT_TRUE(recorder.messages.contains(outcome.photo_error));
    // The upload error comes before the success message, so the user ends on the news that the
    // card was issued.
    EXPECT_EQ(recorder.messages.last(), kCardIssuedMessage);
    EXPECT_EQ(server.rows(table_names::members, {"卡号"}).size(), 1);
}
} // namespace
