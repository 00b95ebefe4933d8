// The new member form against the real qelmar-server and, offline, the local tables: the card type
// shown, the staff list, the checks, the card number test and the hand-over to the card issue window.
#include "app/date_field.h"
#include "app/discard_guard.h"
#include "app/gbk_field_guard.h"
#include "core/date_text.h"
#include "data/server_link.h"
#include "members/card_issue_window.h"
#include "members/member_registration_window.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"

#include <QComboBox>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Table names, shared by the server and the local seeding helpers, so both sides are filled under
// the same name.
const QString kMembers = QStringLiteral("会员资料表");
const QString kStaff = QStringLiteral("员工表");
const QString kDuplicate = QStringLiteral("卡号重复，请重新输入");
// In order: name, price, in-store discount, promotion discount, contained items, months until
// expiry and card kind. The opening and issue tests read these values back.
const CardType kCard{"vip储值卡", "398", "9", "7", "洗车:0&丨", "12", "储值卡"};

// Replaces the text of just these three fields. Whatever else a test set on the same form
// (password, birthday, remark) stays, so loops that reuse a form must set those themselves.
void fill(MemberRegistrationWindow& form, const QString& card, const QString& name, const QString& mobile) {
    form.card_number_field()->setText(card);
    form.name_field()->setText(name);
    form.mobile_field()->setText(mobile);
}

class MemberRegistration : public StoreTest {
protected:
    void SetUp() override {
        // A fatal assertion inside the base SetUp only leaves that function. The wrapper makes
        // this SetUp stop as well, instead of going on with a half-prepared store.
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        // The path lies in the fixture's own temporary directory, and it is set before a test
        // builds its form.
        qputenv("QELMAR_PRINTING_PDF_FILE", pdf.filePath(QStringLiteral("receipt.pdf")).toUtf8());
    }
    void TearDown() override {
        StoreTest::TearDown();
        // The environment belongs to the whole process. Left set, the variable would point later
        // tests at a directory that is deleted together with this fixture.
        qunsetenv("QELMAR_PRINTING_PDF_FILE");
    }
    // Writes the row straight into the server's table, past the form and its checks. The assertion
    // only leaves this helper, so a failed insert marks the test as failed but does not stop it.
    void seed_server_member(const QString& card, const QString& account, const QString& store) {
        ASSERT_TRUE(server.insert_row(kMembers, {"卡号", "客户姓名", "授权账号", "授权门店"}, {card, "旧会员", account, store}));
    }
    // The local counterpart: it fills only the columns that the offline duplicate check needs to
    // tell members apart, namely card number, account and store.
    void seed_local_member(const QString& card, const QString& account, const QString& store) {
        ASSERT_TRUE(seed_local_row(kMembers, {{"卡号", card}, {"授权账号", account}, {"授权门店", store}}));
    }
    // Confirms the form and reports whether the card issue window opened (it is closed unpaid).
    bool confirm_opens_issue_window(MemberRegistrationWindow& form) {
        bool opened = false;
        // The watcher has to be in place before confirm(), because the issue window opens and
        // closes within that call. Rejecting it lets confirm() return, after which opened holds
        // the answer.
        const auto watcher = when_modal<CardIssueWindow>([&](CardIssueWindow* issue) {
            opened = true;
            issue->reject();
        });
        form.confirm();
        return opened;
    }

    // Collects message texts in the order they appear. They add up over a test, so a test with
    // several steps clears the list before each step it compares.
    MessageRecorder recorder;
    // Removes its directory and the files in it when the fixture is destroyed, which is after
    // TearDown.
    QTemporaryDir pdf;
};
} // namespace

TEST_F(MemberRegistration, OpeningShowsTheCardTypeAndTheStoresStaff) {
    // The three rows differ in account or store. Only 小王 matches both acct1 and 总店, so a list
    // filtered by account alone or by store alone would show one name too many.
    ASSERT_TRUE(server.add_staff("acct1", "总店", "clerk", "小王", "前台", "pw1"));
    ASSERT_TRUE(server.add_staff("acct1", "分店", "other", "分店员工", "前台", "pw2"));
    ASSERT_TRUE(server.add_staff("acct2", "总店", "else", "别家员工", "前台", "pw3"));
    MemberRegistrationWindow form(session(), kCard);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("办理会员卡：填写客户资料"));
    EXPECT_EQ(form.card_name_label()->text(), QStringLiteral("vip储值卡"));
    EXPECT_EQ(form.price_label()->text(), QStringLiteral("398"));
    EXPECT_EQ(form.in_store_discount_label()->text(), QStringLiteral("9"));
    EXPECT_EQ(form.promotion_discount_label()->text(), QStringLiteral("7"));
    // The promotion discount counts in tenths of the price: 398 × 7 / 10 = 278.6, shown as the
    // whole number 279. The in-store discount of 9 would give 358.2 and plays no part here.
    EXPECT_EQ(form.discounted_price_label()->text(), QStringLiteral("279"));
    // 老板 comes first although the test adds no such staff row, so the first real staff member sits
    // at index 1.
    EXPECT_EQ(item_texts(*form.staff_box()), (QStringList{"老板", "小王"}));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(MemberRegistration, OfflineOpeningListsTheStoresStaffFromTheLocalTable) {
    ASSERT_TRUE(seed_local_row(kStaff, {{"姓名", "小李"}, {"授权账号", "acct1"}, {"授权门店", "总店"}}));
    ASSERT_TRUE(seed_local_row(kStaff, {{"姓名", "分店员工"}, {"授权账号", "acct1"}, {"授权门店", "分店"}}));
    ASSERT_TRUE(seed_local_row(kStaff, {{"姓名", "小张"}, {"授权账号", "acct1"}, {"授权门店", "总店"}}));
    // Set before the form is built: the list is checked right after construction, with no call in
    // between that could load it again.
    session().offline = true;
    MemberRegistrationWindow form(session(), kCard);
    // Offline the list holds just the matching local rows in the order they were seeded, without
    // the 老板 entry of the online list.
    EXPECT_EQ(item_texts(*form.staff_box()), (QStringList{"小李", "小张"}));
    EXPECT_EQ(form.discounted_price_label()->text(), QStringLiteral("279"));
}

TEST_F(MemberRegistration, PasswordInputsShowOnlyWhenAPasswordIsSet) {
    MemberRegistrationWindow form(session(), kCard);
    EXPECT_TRUE(form.no_password_button()->isChecked());
    // The form is never shown in this test, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the widget would appear once the form does.
    EXPECT_FALSE(form.password_label()->isVisibleTo(&form));
    form.set_password_button()->click();
    EXPECT_TRUE(form.password_label()->isVisibleTo(&form));
    EXPECT_TRUE(form.password_field()->isVisibleTo(&form));
    // The two radio buttons exclude each other, so choosing one must release the other.
    EXPECT_FALSE(form.no_password_button()->isChecked());
    form.no_password_button()->click();
    EXPECT_FALSE(form.password_field()->isVisibleTo(&form));
}

TEST_F(MemberRegistration, ChecksRunInOrderAndFocusTheFieldConcerned) {
    struct Case {
        QString card, name, mobile, password;
        bool set_password;
        QString message;
        int focused; // 0 card, 1 name, 2 mobile, 3 password
    };
    // Missing input is reported before bad content, in the order card, name, mobile, password:
    // with all four empty only the card is named. A password is demanded only if set_password is
    // true. For the name, 50 汉字 at two GBK bytes each make 100 bytes, one over the limit of 99,
    // while 49 make 98. The last mobile has 12 digits, one too many.
    const QList<Case> cases{
        {"", "", "", "", true, "请输入会员卡号！", 0},
        {"", "张三", "138", "1", false, "请输入会员卡号！", 0},
        {"A1", "", "", "", true, "请输入客户姓名！", 1},
        {"A1", "张三", "", "", true, "请输入客户手机号码！", 2},
        {"A1", "张三", "138", "", true, "请输入卡片密码！", 3},
        {"A'1", "张三", "138", "", false, "卡号：包含系统屏蔽字:  '  请删除！", 0},
        {"A1", "王 or 李", "138", "", false, "客户姓名：包含系统屏蔽字:  OR  请删除！", 1},
        {"A1", QString(50, u'张'), "138", "", false, "客户姓名：太长了，最多99个字母或49个汉字", 1},
        {"A1", "张三", "abcdefg", "", false, "客户手机号：只能输入数字，最多11位", 2},
        {"A1", "张三", "138-0013", "", false, "客户手机号：只能输入数字，最多11位", 2},
        {"A1", "张三", "138001380001", "", false, "客户手机号：只能输入数字，最多11位", 2},
    };
    // The whole table runs online and offline, because the same input must give the same message
    // and focus in both modes. Each mode gets a form of its own, built after the flag is set.
    for (bool offline : {false, true}) {
        session().offline = offline;
        MemberRegistrationWindow form(session(), kCard);
        form.show();
        QApplication::setActiveWindow(&form);
        // The order must match the numbers in Case::focused, which index this array.
        const QWidget* fields[] = {form.card_number_field(), form.name_field(), form.mobile_field(),
                                   form.password_field()};
        for (const Case& c : cases) {
            recorder.messages.clear();
            fill(form, c.card, c.name, c.mobile);
            // One form serves all rows, so the password and the radio choice are set each time.
            // Otherwise a value from the row before would decide this one.
            form.password_field()->setText(c.password);
            (c.set_password ? form.set_password_button() : form.no_password_button())->setChecked(true);
            form.confirm();
            // Comparing the whole list also proves that checking stops at the first failure: a
            // second message would make the lists differ.
            EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.message.toStdString() << offline;
            EXPECT_EQ(form.focusWidget(), fields[c.focused]) << c.message.toStdString() << offline;
            // After a refusal the form must stay usable: the button works again and the typed card
            // number is still there to be corrected.
            EXPECT_TRUE(form.confirm_button()->isEnabled());
            EXPECT_EQ(form.card_number_field()->text(), c.card);
        }
    }
}

// What an input method commits is kept only as far as GBK holds it; the field's name says what was refused.
TEST_F(MemberRegistration, ACharacterGbkCannotHoldIsRefusedAtItsField) {
    // The guard is installed on the application, not on the form, which is why it also covers the
    // separate text box at the end of this test.
    install_gbk_field_guard(test_application());
    MemberRegistrationWindow form(session(), kCard);
    form.set_password_button()->click();
    form.show();
    QApplication::setActiveWindow(&form);
    // Refused characters are cut out wherever they stand and the rest is kept: 12𠮷34 becomes 1234.
    // Several are listed with 、 between them. The password message names no character, so nothing
    // of the password appears on screen.
    const struct {
        QLineEdit* field;
        QString typed, kept, message;
    } cases[] = {
        {form.name_field(), "王䶮𠮷", "王", "客户姓名包含无法保存的字符：䶮、𠮷"},
        {form.remark_field(), "老客户😀", "老客户", "备注包含无法保存的字符：😀"},
        {form.card_number_field(), "A001", "A001", ""},
        {form.password_field(), "12𠮷34", "1234", "卡片密码包含无法保存的字符"},
    };
    for (const auto& c : cases) {
        recorder.messages.clear();
        // A commit string is how an input method delivers finished text. setText(), as used by
        // fill(), sends no such event.
        QInputMethodEvent typing;
        typing.setCommitString(c.typed);
        QApplication::sendEvent(c.field, &typing);
        EXPECT_EQ(c.field->text(), c.kept);
        if (c.message.isEmpty()) {
            // Lets a queued message arrive first. Without this the check for no message could pass
            // merely because it ran too early.
            QCoreApplication::processEvents();
            EXPECT_TRUE(recorder.messages.isEmpty());
            continue;
        }
        // The message may come after sendEvent() has returned, so the test waits for it and does
        // not compare at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.messages.isEmpty(); })) << "waiting for " << c.message.toStdString();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_EQ(form.focusWidget(), c.field) << c.message.toStdString();
    }
    // A text box the same way.
    recorder.messages.clear();
    QPlainTextEdit box;
    // The message takes the field's name from the accessible name, so a text box without a label
    // can still be named.
    box.setAccessibleName(QStringLiteral("短信内容"));
    box.show();
    box.insertPlainText(QStringLiteral("你好😀"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("你好"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.messages.isEmpty(); })) << "waiting for the text box's refusal";
    EXPECT_EQ(recorder.messages, QStringList{"短信内容包含无法保存的字符：😀"});
}

TEST_F(MemberRegistration, ATakenCardNumberOfThisStoreIsRefused) {
    // The session belongs to acct1 at 总店. B002 differs in store and C003 in account, so the check
    // must compare both along with the card number.
    seed_server_member("A001", "acct1", "总店");
    seed_server_member("B002", "acct1", "分店");
    seed_server_member("C003", "acct2", "总店");
    MemberRegistrationWindow form(session(), kCard);
    fill(form, "A001", "张三", "13800000000");
    EXPECT_FALSE(confirm_opens_issue_window(form));
    EXPECT_EQ(recorder.messages, QStringList{kDuplicate});
    // The refused form stays open with its input, so the loop below can go on with the same form
    // and other numbers.
    EXPECT_TRUE(form.confirm_button()->isEnabled());
    EXPECT_EQ(form.card_number_field()->text(), QStringLiteral("A001"));
    // Numbers of another store or account are free here.
    for (const QString card : {"B002", "C003", "D004"}) {
        recorder.messages.clear();
        fill(form, card, "张三", "13800000000");
        EXPECT_TRUE(confirm_opens_issue_window(form)) << card.toStdString();
        EXPECT_TRUE(recorder.messages.isEmpty());
    }
}

TEST_F(MemberRegistration, OfflineTheLocalMembersDecide) {
    seed_local_member("A001", "acct1", "总店");
    seed_local_member("B002", "acct1", "分店");
    // Nothing is seeded on the server, so the refusal of A001 can only come from the local table.
    // B002 shows that the store counts offline too.
    session().offline = true;
    MemberRegistrationWindow form(session(), kCard);
    fill(form, "A001", "张三", "13800000000");
    EXPECT_FALSE(confirm_opens_issue_window(form));
    EXPECT_EQ(recorder.messages, QStringList{kDuplicate});
    recorder.messages.clear();
    fill(form, "B002", "张三", "13800000000");
    EXPECT_TRUE(confirm_opens_issue_window(form));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(MemberRegistration, ALostLinkStopsTheConfirmWithoutOpeningTheIssue) {
    MemberRegistrationWindow form(session(), kCard);
    fill(form, "A001", "张三", "13800000000");
    // Stopped only after the form has loaded its staff list, so it is confirm() that meets the
    // broken link. A failed lookup must not be taken for a free card number.
    server.stop();
    EXPECT_FALSE(confirm_opens_issue_window(form));
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
    EXPECT_TRUE(form.confirm_button()->isEnabled());
}

TEST_F(MemberRegistration, TheFormsValuesAreHandedOverAndTheCardIsIssued) {
    ASSERT_TRUE(server.add_staff("acct1", "总店", "clerk", "小王", "前台", "pw1"));
    MemberRegistrationWindow form(session(), kCard);
    // Gordon holds "or" inside a longer word and passes, while the free-standing "or" in 王 or 李 is
    // refused in the test of the checks. Blocked words are matched as whole words.
    fill(form, "V100", "Gordon Ashby", "13800000000");
    form.birthday_box()->setText("19900307"); // typed by hand
    // Index 0 is 老板, so 1 picks 小王, the staff member added above.
    form.staff_box()->setCurrentIndex(1);
    form.remark_field()->setText("test note"); // names and notes that hold a blocked word pass
    form.password_field()->setText("secret"); // not handed over: no password is set
    form.show();

    // hand_over is a reference into the issue window. What is checked after confirm() returns is
    // therefore copied out here while that window is still open.
    CardIssueInput paid;
    const auto watcher = when_modal<CardIssueWindow>([&](CardIssueWindow* issue) {
        const CardIssueHandOver& hand_over = issue->hand_over();
        EXPECT_EQ(hand_over.card_type, kCard);
        EXPECT_EQ(hand_over.card_number, QStringLiteral("V100"));
        EXPECT_EQ(hand_over.customer_name, QStringLiteral("Gordon Ashby"));
        EXPECT_EQ(hand_over.mobile, QStringLiteral("13800000000"));
        EXPECT_EQ(hand_over.birthday, QStringLiteral("1990年3月7日"));
        EXPECT_EQ(hand_over.reception_staff, QStringLiteral("小王"));
        EXPECT_EQ(hand_over.remark, QStringLiteral("test note"));
        EXPECT_TRUE(hand_over.card_password.isEmpty());
        EXPECT_EQ(hand_over.price_after_discount, QStringLiteral("279"));
        // Without a payment method the window reports the lack and stays open, so the payment can
        // still be chosen and confirmed below.
        issue->confirm(); // no payment method yet
        issue->payment_button(QStringLiteral("微信"))->click();
        EXPECT_EQ(issue->payment_method_box()->text(), QStringLiteral("微信"));
        // Must be built before the click on the confirm button, which completes the issue and ends
        // this window.
        paid = card_issue_input(hand_over, issue->payment_method_box()->text(), QString());
        issue->confirm_button()->click();
    });
    form.confirm();

    EXPECT_EQ(recorder.messages, (QStringList{"请选择收款方式！", "会员办理成功！"}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The amount is the discounted 279 that is paid, while price keeps the full 398. Both end up
    // in the stored row, in different columns.
    EXPECT_EQ(paid.amount, QStringLiteral("279"));
    EXPECT_EQ(paid.price, QStringLiteral("398"));
    EXPECT_EQ(paid.months, QStringLiteral("12"));
    EXPECT_EQ(paid.card_kind, QStringLiteral("储值卡"));
    const QStringList fields{"卡号", "客户姓名", "客户手机号", "客户生日", "接待客服", "备注", "卡密码", "卡名称",
                             "卡类型", "办卡价格", "办理日期", "到期日期", "场内折扣", "包含项目", "卡片余额"};
    const QDate today = QDate::currentDate();
    // 办卡价格 holds the 279 paid and 卡片余额 the full price of 398. The expiry is twelve calendar months
    // on, where addMonths() falls back to the last day of a shorter month: 29 February gives 28
    // February.
    EXPECT_EQ(server.rows(kMembers, fields),
              (QList<QStringList>{{"V100", "Gordon Ashby", "13800000000", "1990年3月7日", "小王", "test note", "", "vip储值卡",
                                   "储值卡", "279", date_text(today), date_text(today.addMonths(12)), "9", "洗车:0&丨",
                                   "398"}}));
}

TEST_F(MemberRegistration, TheBirthdayIsTypedOrLeftEmpty) {
    struct Case {
        QString typed, handed_over, refusal;
    };
    // The separators must agree, so 1990-3/7 is refused, and the day must exist, so 1990-2-30 is
    // refused too. Accepted forms are all handed over in one spelling, without leading zeros.
    const QList<Case> cases{
        {"", "", ""}, // never today unless given
        {"1990-3-7", "1990年3月7日", ""},
        {"1990/03/07", "1990年3月7日", ""},
        {"19900307", "1990年3月7日", ""},
        {"1990年3月7日", "1990年3月7日", ""},
        {"1990-2-30", "", "生日：请输入日期，如 1990-5-6"},
        {"1990-3/7", "", "生日：请输入日期，如 1990-5-6"},
        {"三月七日", "", "生日：请输入日期，如 1990-5-6"},
    };
    MemberRegistrationWindow form(session(), kCard);
    EXPECT_TRUE(form.birthday_box()->text().isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        recorder.messages.clear();
        fill(form, "V100", "张三", "13800000000");
        form.birthday_box()->setText(c.typed);
        // Made anew for each case, so a refused date, which opens no window, leaves both at their
        // starting values.
        QString handed_over;
        bool opened = false;
        const auto watcher = when_modal<CardIssueWindow>([&](CardIssueWindow* issue) {
            opened = true;
            handed_over = issue->hand_over().birthday;
            // Cancelling the issue leaves the registration form usable, which lets one form run
            // through all the cases.
            issue->reject();
        });
        form.confirm();
        // The issue window opens exactly when no refusal is expected, so a bad date is never
        // passed on as an empty one.
        EXPECT_EQ(opened, c.refusal.isEmpty());
        EXPECT_EQ(handed_over, c.handed_over);
        EXPECT_EQ(recorder.messages, c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

TEST_F(MemberRegistration, EscAsksBeforeTypedInputIsLost) {
    ask_before_discarding_typed_input(*qApp);
    MemberRegistrationWindow form(session(), kCard);
    form.show();
    QApplication::setActiveWindow(&form);
    // Nothing typed yet: Esc closes at once.
    QTest::keyClick(form.card_number_field(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    form.show();
    // Real key events, so the text reaches the field the way a user types it. The form is the same
    // one that Esc has just closed, shown again.
    QTest::keyClicks(form.name_field(), "Li");
    // No comes first because it must keep the form open. Yes then closes it, which ends the loop.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString asked;
        // Watched before the key press, since the question opens and is answered while that key is
        // being handled.
        const auto question = when_modal<QMessageBox>([&](QMessageBox* box) {
            asked = box->text();
            box->button(answer)->click();
        });
        QTest::keyClick(form.name_field(), Qt::Key_Escape);
        EXPECT_EQ(asked, kDiscardQuestion);
        EXPECT_EQ(form.isVisible(), answer == QMessageBox::No);
        EXPECT_EQ(form.name_field()->text(), QStringLiteral("Li"));
    }
    EXPECT_EQ(form.result(), QDialog::Rejected);
}
