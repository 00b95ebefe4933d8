// Every window of the front desk rendered offscreen on a 1280 × 800 and on a 1024 × 768 screen, into
// the tests' output folder (output/windows/NAME_1280x800.png, NAME_1024x768.png), to be looked at. On
// each, every window fits the screen, is not narrower than its title and cuts none of its own labels
// or buttons.
#include "app/data_sync_prompt.h"
#include "app/export_file_dialog.h"
#include "app/help_topics_window.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/message_window.h"
#include "app/notes_window.h"
#include "app/program.h"
#include "app/progress_window.h"
#include "app/qt_translations.h"
#include "app/update_window.h"
#include "checkout/member_checkout_window.h"
#include "checkout/points_consumption_window.h"
#include "checkout/project_cashier_window.h"
#include "core/date_text.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "goods/goods_list_window.h"
#include "goods/goods_outbound_window.h"
#include "goods/goods_settings_window.h"
#include "goods/supermarket_checkout_window.h"
#include "groupbuy/group_buy_details_window.h"
#include "groupbuy/online_tickets_window.h"
#include "groupbuy/payment_details_window.h"
#include "groupbuy/withdrawal_window.h"
#include "lockers/locker_creation_window.h"
#include "lockers/locker_window.h"
#include "lockers/long_term_rental_window.h"
#include "members/card_freeze_window.h"
#include "members/card_issue_window.h"
#include "members/card_password_window.h"
#include "members/card_renewal_store.h"
#include "members/card_type_chooser.h"
#include "members/card_type_settings_window.h"
#include "members/member_edit_window.h"
#include "members/member_export_window.h"
#include "members/member_management_window.h"
#include "members/member_registration_window.h"
#include "members/package_ticket_window.h"
#include "members/recharge_window.h"
#include "members/renewal_window.h"
#include "reports/accounts_window.h"
#include "reports/consumption_detail_window.h"
#include "reports/operation_log_window.h"
#include "sales/group_buy_entry_window.h"
#include "sales/manager_password_window.h"
#include "settings/float_cash_window.h"
#include "settings/hot_key_settings_window.h"
#include "settings/item_settings_window.h"
#include "settings/receipt_settings.h"
#include "settings/system_parameters_window.h"
#include "settings/voucher_settings_window.h"
#include "sms/birthday_list_window.h"
#include "sms/member_card_list_window.h"
#include "sms/reminder_settings_window.h"
#include "sms/sms_mass_send_window.h"
#include "sms/trial_send_window.h"
#include "sms/wechat_window.h"
#include "staff/commission_window.h"
#include "staff/settlement_payment_window.h"
#include "staff/staff_window.h"

#include "app/screen_1280.h"
#include "support/message_recorder.h"
#include "support/own_home.h"
#include "support/modal_dialogs.h"
#include "support/test_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The title bar holds an icon and three buttons beside the title.
constexpr int kTitleBarExtra = 120;

// mkpath also succeeds when the folder is already there, so this can be called before each picture
// is saved.
QString output_folder() {
    const QString folder = QStringLiteral(QELMAR_TEST_OUTPUT_DIR "/windows");
    QDir().mkpath(folder);
    return folder;
}

// Labels without word wrap and buttons must be as wide as their text asks.
QStringList cut_texts(QWidget* window) {
    // Hidden widgets are passed over because a page that is not in front may not have been laid
    // out. A window with several tabs therefore has to be rendered once per tab to have its pages
    // checked.
    QStringList cut;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && !label->wordWrap() && label->width() < label->minimumSizeHint().width())
            cut << label->text();
    // An icon button adds an empty text here, which still makes the list differ from the empty one
    // the caller expects.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->width() < button->minimumSizeHint().width()
            && !qobject_cast<QLineEdit*>(button->parentWidget())) // a box's own icon button
            cut << button->text();
    // A tab bar that scrolls shows its arrows: some tab is out of sight.
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        if (tabs->isVisible() && tabs->width() < tabs->sizeHint().width())
            cut << tabs->tabText(tabs->count() - 1);
    // The texts are returned instead of a count so that a failure names the label, button or tab
    // that was cut.
    return cut;
}

// The window on each screen in turn; `on_screen` runs once it shows there (a window that sizes itself
// to its screen does so then).
void render(const QString& name, QWidget& window, const std::function<void()>& on_screen = {}) {
    // The two traces put the window's name and the picture's name into the message of a failure
    // below, which would otherwise point at this shared function alone.
    SCOPED_TRACE(name.toStdString());
    for (QScreen* screen : QGuiApplication::screens()) {
        // The size goes into the file name, as in login_1280x800.png, and is also the limit the
        // window is measured against.
        const QSize size = screen->availableGeometry().size();
        const QString picture = QStringLiteral("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height());
        SCOPED_TRACE(picture.toStdString());
        // Screen and position are both set before show(), so that a window which sizes itself on
        // showing does so for this screen and not for the one of the round before.
        window.setScreen(screen);
        window.move(screen->availableGeometry().topLeft());
        window.show();
        // Showing only queues part of the layout and paint work. It has to be done before widths
        // are read and the picture is taken.
        QCoreApplication::processEvents();
        if (on_screen) {
            // The callback may change sizes, so its own events are handled as well before the
            // measuring starts.
            on_screen();
            QCoreApplication::processEvents();
        }
        // On the wrong screen the limits below would mean nothing. A fatal assertion returns from
        // this function alone: the calling test goes on with its next window.
        ASSERT_EQ(window.screen(), screen);
        const QString title = window.windowTitle();
        EXPECT_FALSE(title.isEmpty());
        // The title is measured in the window's own font. A title 200 pixels wide, for example,
        // asks for a window of at least 200 + 120 = 320 pixels.
        EXPECT_GE(window.width(), window.fontMetrics().horizontalAdvance(title) + kTitleBarExtra) << window.width();
        EXPECT_LE(window.width(), size.width());
        EXPECT_LE(window.height(), size.height());
        // Comparing with an empty list prints the offending texts when the check fails.
        EXPECT_EQ(cut_texts(&window), QStringList());
        const QString path = output_folder() + u'/' + picture;
        EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
        window.hide(); // not close(): the main window would end the session
    }
}

// Month and day are written without leading zeros, so 5 June gives 1990年6月5日. The year is fixed:
// the birthday list has to find the card by month and day.
QString birthday_text(const QDate& day) { return QStringLiteral("1990年%1月%2日").arg(day.month()).arg(day.day()); }

// The values stand in the same order as the first seven columns of the card rows inserted in
// SetUp: name, price, the two discounts, included items, term and card type. Each included item
// ends with "&丨".
const CardType kCard{"vip储值卡", "398", "9", "7", "洗车&丨打蜡&丨", "12", "储值卡"};

// Each test starts its own server, with the rows of SetUp in it, and builds windows on the
// program's one session. The recorder collects the messages the windows raise, and the window
// tests end by expecting none, so a window that complains while being rendered fails even if its
// picture is fine.
class WindowRenders : public testing::Test {
protected:
    // The application with its screens comes first, since widgets cannot exist without a
    // QApplication and render() goes through the screens it has.
    void SetUp() override {
        screen_1280_application();
        ASSERT_TRUE(open_test_store(server));
        program_session().operator_post = QStringLiteral("管理");
        // Card types, items and vouchers share one table. A row is of one kind by the columns it
        // fills: these nine make a card type, while the item and voucher rows below fill their own
        // name and price columns and leave these empty. The account and store columns are filled
        // in all of them.
        const QStringList card_fields{"卡种名称", "卡种价格", "卡种场内折扣", "卡种活动折扣", "卡种包含项目",
                                      "卡种使用期限", "卡类型", "授权账号", "授权门店"};
        ASSERT_TRUE(server.insert_row("项目设置表", card_fields,
                                      {"年卡", "1280", "8", "9", "洗车&丨打蜡&丨", "12", "次卡", "acct1", "总店"}));
        ASSERT_TRUE(server.insert_row("项目设置表", card_fields,
                                      {"vip储值卡", "398", "9", "7", "洗车&丨", "12", "储值卡", "acct1", "总店"}));
        ASSERT_TRUE(server.insert_row("项目设置表", {"项目名称", "项目价格", "项目折扣", "授权账号", "授权门店"},
                                      {"洗剪吹", "50", "8", "acct1", "总店"}));
        ASSERT_TRUE(server.insert_row("项目设置表", {"代金券名称", "代金券金额", "授权账号", "授权门店"},
                                      {"10元代金券", "10", "acct1", "总店"}));
    }
    void TearDown() override { disconnect_server(); }

    // A reference to the program's global session, not a copy: what a test changes in it is still
    // changed when the test ends, unless the test puts it back.
    StoreSession& session = program_session();
    OwnHome home;
    TestServer server;
    MessageRecorder recorder;
};
} // namespace

// Most windows get a block of their own, so that one is destroyed before the next is built and the
// windows cannot disturb each other. Windows that show different contents by tab or state are
// rendered again under another name.
TEST_F(WindowRenders, EveryWindowFitsItsContentAndItsTitle) {
    {
        LoginWindow login(session);
        login.show();
        // The login window centres itself on showing. This has to be checked before render(),
        // which moves the window to the screen's corner. The centre of a 1280 × 800 rectangle at
        // the origin is (639, 399), and horizontal and vertical deviation together may come to 4
        // pixels, which leaves room for rounding.
        EXPECT_LE((login.frameGeometry().center() - QRect(QPoint(), kScreen1280).center()).manhattanLength(), 4);
        render(QStringLiteral("login"), login);
    }
    {
        LoginWindow login(session);
        // The registration page is reached through its button, found by its text, as the operator
        // would do it. click() also works while the window is not shown yet.
        for (QPushButton* button : login.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("注册账号"))
                button->click();
        render(QStringLiteral("login_registration"), login);
    }
    {
        MainWindow main;
        add_window_buttons(main);
        main.show_session();
        // The home screen shows every group without scrolling, online and offline alike.
        QScrollArea* buttons = main.findChild<QScrollArea*>();
        for (const bool offline : {false, true}) {
            session.offline = offline;
            // The flag alone changes nothing on the window; show_session() is called again to make
            // it take the new state over.
            main.show_session();
            render(offline ? QStringLiteral("main_window_offline") : QStringLiteral("main_window"), main, [&] {
                // This runs on each screen after the window has been shown there. The icons are
                // resized first and the events handled next, because the scroll bar's visibility
                // is settled by the layout that follows.
                main.resize_icons(105);
                QCoreApplication::processEvents();
                EXPECT_FALSE(buttons->verticalScrollBar()->isVisible()) << main.screen()->name().toStdString();
            });
        }
        // The session outlives this block, and the windows after it are meant to be rendered
        // online.
        session.offline = false;
    }
    {
        CardTypeChooser chooser(session);
        render(QStringLiteral("card_type_chooser"), chooser);
    }
    {
        MemberRegistrationWindow form(session, kCard);
        render(QStringLiteral("member_registration"), form);
    }
    {
        CardIssueHandOver hand_over;
        hand_over.card_type = kCard;
        hand_over.card_number = QStringLiteral("V100");
        // This agrees with kCard: 398 × 7 ÷ 10 = 278.6, which is 279 in whole yuan.
        hand_over.price_after_discount = QStringLiteral("279");
        CardIssueWindow issue(session, hand_over);
        render(QStringLiteral("card_issue"), issue);
    }
    {
        MemberManagementWindow members(session);
        // The query is run before rendering so that the list's contents take part in the layout
        // that is measured.
        members.query_cards();
        render(QStringLiteral("member_management"), members);
        members.query_maintenance();
        // The second tab has to be in front, since cut_texts() looks at visible widgets and the
        // first render has covered the first tab.
        members.tabs()->setCurrentIndex(1);
        render(QStringLiteral("member_maintenance"), members);
    }
    {
        MemberExportWindow member_export(session);
        render(QStringLiteral("member_export"), member_export);
    }
    {
        CardFreezeWindow freeze(session, QStringLiteral("V100"), {QStringLiteral("正常"), {}});
        render(QStringLiteral("card_freeze"), freeze);
    }
    {
        // The window gets the card's values as arguments; this test inserts no member row for
        // V100. The last text is the form in which included items are kept: name, colon, remaining
        // uses, then "&丨" after each, so here ten 洗浴 and two 搓背.
        MemberEditWindow edit(session, QStringLiteral("V100"),
                              {QStringLiteral("金卡"), QStringLiteral("张三"), QStringLiteral("13800000000"),
                               QStringLiteral("1990年5月6日"), QStringLiteral("100"), QStringLiteral("5"),
                               QStringLiteral("2024年1月2日"), QStringLiteral("2027年1月2日"),
                               QStringLiteral("洗浴:10&丨搓背:2&丨")});
        render(QStringLiteral("member_edit"), edit);
    }
    {
        CardPasswordWindow password(session, QStringLiteral("V100"));
        render(QStringLiteral("card_password"), password);
    }
    {
        RechargeWindow recharge(session, QStringLiteral("V100"));
        // Checked before rendering, so the window is measured with the bonus choice on.
        recharge.bonus_button()->setChecked(true);
        render(QStringLiteral("member_recharge"), recharge);
    }
    {
        ReceiptSettingsWindow receipts(session);
        render(QStringLiteral("receipt_settings"), receipts);
    }
    {
        SystemParametersWindow parameters(session);
        render(QStringLiteral("system_parameters"), parameters);
    }
    {
        FloatCashWindow float_cash(session);
        render(QStringLiteral("float_cash"), float_cash);
    }
    {
        HotKeySettingsWindow hot_keys(session);
        render(QStringLiteral("hot_key_settings"), hot_keys);
    }
    {
        VoucherSettingsWindow vouchers(session);
        render(QStringLiteral("voucher_settings"), vouchers);
    }
    {
        ProjectCashierWindow cashier(session);
        render(QStringLiteral("project_cashier"), cashier);
    }
    {
        GroupBuyEntryWindow entry(session);
        render(QStringLiteral("group_buy_entry"), entry);
    }
    {
        GroupBuyDetailsWindow details(session);
        // The day is loaded first, so the picture shows the window after a query and not as it
        // opens.
        details.show_day();
        render(QStringLiteral("group_buy_details"), details);
    }
    {
        HelpTopicsWindow help;
        render(QStringLiteral("help_topics"), help);
    }
    {
        LockerWindow lockers(session);
        render(QStringLiteral("lockers"), lockers);
    }
    {
        LongTermRentalWindow rental(session, QStringLiteral("12"), QStringLiteral("2026年12月31日"));
        render(QStringLiteral("long_term_rental"), rental);
    }
    {
        SettlementPaymentWindow settlement(session);
        render(QStringLiteral("settlement_payment"), settlement);
    }
    {
        LockerCreationWindow creation(session);
        render(QStringLiteral("locker_creation"), creation);
    }
    {
        const QStringList fields{"分类", "类目", "条码", "商品名称", "商品单价", "商品库存", "授权账号", "授权门店"};
        // One article with a bar code and one without, so both categories have something to show.
        // The bar code is used again below by the supermarket checkout.
        ASSERT_TRUE(server.insert_rows("商品管理表", fields,
                                       {{"有条码商品", "", "6901234567890", "可口可乐500ml", "3", "100", "acct1", "总店"},
                                        {"无条码商品", "衣服", "", "纯棉短袖衬衫", "88", "12", "acct1", "总店"}}));
        GoodsListWindow goods(session);
        render(QStringLiteral("goods"), goods);
        // The settings window below is built from the list's current item, so one has to be chosen
        // first.
        goods.goods_list()->setCurrentItem(goods.goods_list()->topLevelItem(1));
        // The window is handed pointers to an item and two lists that belong to the goods window.
        // That window therefore stays alive in the same block, and being declared earlier it is
        // destroyed later.
        GoodsSettingsWindow settings(session, goods.goods_list()->currentItem(), goods.category_list(), goods.goods_list());
        render(QStringLiteral("goods_settings"), settings);
        GoodsOutboundWindow outbound(session);
        // The quantity has to be in the box before the line is added, because add_outbound_line()
        // takes no arguments. Two is well within the stock of both articles, 100 and 12.
        outbound.quantity_box()->setText(QStringLiteral("2"));
        outbound.add_outbound_line();
        render(QStringLiteral("goods_outbound"), outbound);
        SupermarketCheckoutWindow checkout(session);
        checkout.scan_box()->setText(QStringLiteral("6901234567890"));
        // The code is the one of the article inserted above, so the checkout finds it and the list
        // is rendered with a line in it.
        checkout.scan_bar_code();
        render(QStringLiteral("supermarket_checkout"), checkout);
    }
    {
        ManagerPasswordWindow password(session);
        render(QStringLiteral("manager_password"), password);
    }
    {
        SetAsideQuestion question(QStringLiteral("新增会员卡-储值卡 卡号:V100 办卡价格:279"));
        render(QStringLiteral("set_aside_question"), question);
    }
    {
        // A long text without a line break of its own: the window has to wrap it to stay within
        // the width of the 1024 pixel screen.
        MessageWindow message(MessageKind::Message, QStringLiteral("服务器连接失败！请检查您的网络，如宽带故障，请重启软件，会自动进入断网模式"));
        render(QStringLiteral("message"), message);
    }
    {
        MessageWindow tip(MessageKind::Tip, QStringLiteral("无法连接服务器，软件将在断网模式下运行。"));
        render(QStringLiteral("tip"), tip);
    }
    {
        // Inserted here and not in SetUp, so the windows above were rendered without this card.
        // The birthday lies two days ahead of today, whatever day the test runs, and so falls
        // within the seven days asked of the birthday list below.
        ASSERT_TRUE(server.insert_row("会员资料表", {"卡号", "客户姓名", "客户手机号", "客户生日", "卡类型", "接待客服",
                                                     "办卡价格", "办理日期", "到期日期", "状态", "卡片余额", "授权账号", "授权门店"},
                                      {"000123", "张三", "13800000000", birthday_text(QDate::currentDate().addDays(2)),
                                       "储值卡", "小王", "1280", "2024年5月3日", "2030年1月2日", "正常", "350.5", "acct1", "总店"}));
        ASSERT_TRUE(server.insert_row("会员消费明细表", {"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额",
                                                        "增加积分", "操作员", "授权账号", "授权门店"},
                                      {"000123", "2024年5月3日10时05分00秒", "洗剪吹", "50", "洗车*3", "350.5", "5", "老板",
                                       "acct1", "总店"}));
        CommissionWindow commission(session);
        // The card above was issued on 2024年5月3日, so May 2024 is the month in which its sale
        // counts. The query comes before the ratio, as the commission is worked out from the sales
        // it has listed.
        commission.month_box()->setDate(QDate(2024, 5, 1));
        commission.query_card_sales_commission();
        commission.ratio_box()->setText(QStringLiteral("10"));
        commission.calculate_commission();
        render(QStringLiteral("commission"), commission);
        ConsumptionDetailWindow consumption(session, QStringLiteral("000123"));
        render(QStringLiteral("consumption_details"), consumption);
        BirthdayListWindow birthdays(session);
        // The interval is read by the query, so it is filled in first. The card's birthday in two
        // days is inside it.
        birthdays.interval_box()->setText(QStringLiteral("7"));
        birthdays.query_birthdays();
        render(QStringLiteral("birthday_list"), birthdays);
        MemberCardListWindow cards(session);
        cards.load_card_list();
        render(QStringLiteral("member_card_list"), cards);
        ProgressWindow progress;
        progress.set_maximum(10);
        // Four steps of ten leave the bar partly filled, so the picture shows both the filled and
        // the empty part.
        for (int step = 0; step < 4; ++step)
            progress.advance();
        render(QStringLiteral("progress"), progress);
    }
    // A message raised by one of the windows above, even one that rendered well, fails here with
    // its text.
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

TEST_F(WindowRenders, OnlinePurchaseAndWechatWindows) {
    const QStringList purchase_fields{"购买日期", "购买项目", "项目价格", "卡号", "购买人预留信息", "是否验证", "授权账号", "授权门店"};
    // One purchase is verified and has a card number, the other has neither, so the list is
    // rendered with filled and with empty cells.
    ASSERT_TRUE(server.insert_rows("在线购买表", purchase_fields,
                                   {{"2026-12-31 10:15:00", "洗剪吹", "50", "V100", "张三 13800000000", "是", "acct1", "总店"},
                                    {"2026-12-31 11:20:00", "vip储值卡", "398", "", "李四", "", "acct1", "总店"}}));
    // The two payments fall on the day the details window is set to below, one for each payment
    // type.
    ASSERT_TRUE(server.insert_rows("支付宝微信明细表", {"时间", "金额", "类型", "授权账号", "授权门店"},
                                   {{"2026年12月31日10时15分00秒", "50", "微信支付", "acct1", "总店"},
                                    {"2026年12月31日11时20分00秒", "398", "支付宝支付", "acct1", "总店"}}));
    // Set before the windows are built, and removed at the end of the test because it would
    // otherwise stay in the process for the tests that follow.
    qputenv("QELMAR_WECHAT_BASE_ADDRESS", "http://127.0.0.1:8080/");
    {
        OnlineTicketsWindow tickets(session);
        tickets.load_online_purchases();
        render(QStringLiteral("online_tickets"), tickets);
    }
    {
        // The first six texts repeat the second purchase inserted above, the one that is not yet
        // verified.
        OnlineRefundWindow refund(session, {"2026-12-31 11:20:00", "vip储值卡", "398", "", "李四", "", "2"});
        render(QStringLiteral("online_refund"), refund);
    }
    {
        PaymentDetailsWindow details(session);
        // The day is chosen before the refresh, which loads the payments of the chosen day.
        // Today's date would leave the list empty.
        details.day_picker()->setDate(QDate(2026, 12, 31));
        details.refresh_all_payment_details();
        render(QStringLiteral("payment_details"), details);
    }
    {
        WithdrawalWindow withdrawal(session);
        render(QStringLiteral("withdrawal"), withdrawal);
    }
    {
        WechatWindow wechat(session);
        wechat.show_pages();
        render(QStringLiteral("wechat"), wechat);
    }
    {
        WechatShowcaseWindow showcase;
        render(QStringLiteral("wechat_showcase"), showcase);
    }
    qunsetenv("QELMAR_WECHAT_BASE_ADDRESS");
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

// The card and the day's takings are inserted first because the windows below read them: the
// checkout, renewal and points windows open on card 000123, and the accounts window shows the 2918
// of today.
TEST_F(WindowRenders, TheCardCheckoutSettingsReportAndMessageWindows) {
    ASSERT_TRUE(server.insert_row("会员资料表", {"卡号", "客户姓名", "卡类型", "卡名称", "到期日期", "包含项目", "卡片余额",
                                                 "场内折扣", "状态", "授权账号", "授权门店"},
                                  {"000123", "张三", "次卡", "年卡", "2030年1月2日", "洗剪吹:10&丨洗车:2&丨", "0", "9", "正常",
                                   "acct1", "总店"}));
    ASSERT_TRUE(server.insert_rows("账目数据", {"日期", "现金金额", "授权账号", "授权门店"},
                                   {{date_text(QDate::currentDate()), "2918", "acct1", "总店"}}));
    {
        MemberCheckoutWindow checkout(session, QStringLiteral("000123"));
        // One item is added so that the amounts and the split are measured with figures in them.
        checkout.add_one(0);
        render(QStringLiteral("member_checkout"), checkout);
    }
    {
        const auto offer = card_renewals::load(session, QStringLiteral("000123"));
        // The offer is dereferenced on the next line, so the test has to stop here if the card
        // gave none.
        ASSERT_TRUE(offer);
        RenewalWindow renewal(session, *offer);
        render(QStringLiteral("renewal"), renewal);
    }
    {
        PointsConsumptionWindow points(session, QStringLiteral("000123"), false);
        render(QStringLiteral("points_consumption"), points);
    }
    {
        CardTypeSettingsWindow card_types(session);
        render(QStringLiteral("card_type_settings"), card_types);
        card_types.load_card_type_list();
        // The last tab is addressed by count instead of by a fixed number, so a tab added before
        // it does not change which page is rendered.
        card_types.tabs()->setCurrentIndex(card_types.tabs()->count() - 1);
        render(QStringLiteral("card_type_list"), card_types);
    }
    {
        PackageTicketWindow tickets(session);
        render(QStringLiteral("package_tickets"), tickets);
    }
    {
        ItemSettingsWindow items(session);
        render(QStringLiteral("item_settings"), items);
    }
    {
        StaffWindow staff(session);
        render(QStringLiteral("staff"), staff);
    }
    {
        AccountsWindow accounts(session);
        render(QStringLiteral("accounts"), accounts);
        // The takings row above carries today's date, so the month has to be the current one for
        // the view to show it. The month is set and loaded before the mode is switched to it.
        accounts.month_box()->setDate(QDate::currentDate());
        accounts.show_month_takings();
        accounts.mode_selector()->setCurrentIndex(1);
        render(QStringLiteral("accounts_month"), accounts);
    }
    {
        OperationLogWindow log(session);
        render(QStringLiteral("operation_log"), log);
    }
    {
        ReminderSettingsWindow reminders(session);
        render(QStringLiteral("reminder_settings"), reminders);
    }
    {
        SmsMassSendWindow mass_send(session);
        render(QStringLiteral("sms_mass_send"), mass_send);
    }
    {
        TrialSendWindow trial(session, QStringLiteral("【小店】欢迎光临"));
        render(QStringLiteral("trial_send"), trial);
    }
    {
        UpdateWindow update(session);
        render(QStringLiteral("update"), update);
    }
    {
        NotesWindow notes(session);
        render(QStringLiteral("notes"), notes);
    }
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

namespace {
// The texts a dialog shows the operator: its title, labels, buttons, their tips and column heads.
QStringList captions(QWidget* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    // Icon buttons often have no text, and then the tip is the only thing that could be in the
    // wrong language.
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        texts << button->text() << button->toolTip();
    // A header may have no model yet, and the loop condition then ends before the model is used.
    // Vertical headers are found here too, and give the same column heads a second time.
    for (const QHeaderView* header : dialog->findChildren<QHeaderView*>())
        for (int column = 0; header->model() && column < header->model()->columnCount(); ++column)
            texts << header->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

// Two Latin letters in a row count as a word. A key hint such as "打开(&O)" has a single letter and
// passes, while "Open" is kept.
QStringList english(const QStringList& texts) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return texts.filter(word);
}

// Renders the modal dialog of the given type that `open` shows, checks that none of its captions is
// English, and cancels it.
template <typename Dialog> void render_modal(const QString& name, const std::function<void()>& open) {
    // Set from within the callback below. If the dialog did not come up, none of the checks there
    // would run, so the flag is what makes the test fail in that case.
    bool shown = false;
    // The watcher has to exist before open() is called and live until it returns: a modal dialog
    // runs its own event loop inside that call, so nothing after it could reach the dialog.
    const auto watcher = when_modal<Dialog>([&](Dialog* dialog) {
        shown = true;
        QCoreApplication::processEvents();
        const QStringList english_captions = english(captions(dialog));
        EXPECT_TRUE(english_captions.isEmpty()) << name.toStdString() << ": " << english_captions.join(" | ").toStdString();
        EXPECT_TRUE(dialog->grab().save(output_folder() + u'/' + name + QStringLiteral(".png")));
        // Ends the dialog's event loop, without which open() would not return. Cancelling also
        // means that no file is chosen and no card number is entered.
        dialog->reject();
    });
    open();
    EXPECT_TRUE(shown) << name.toStdString();
}
} // namespace

// Qt's own prompts and file dialog, in Chinese once its translations are loaded as at start.
TEST_F(WindowRenders, QtsOwnDialogsSpeakChinese) {
    // Loaded before the dialogs are created, since they take their button and column texts from
    // the installed translations as they are built.
    ASSERT_TRUE(install_qt_chinese_texts());
    render_modal<QInputDialog>(QStringLiteral("card_number_prompt"), [&] { open_member_recharge(session); });
    render_modal<QFileDialog>(QStringLiteral("save_dialog"), [] { ask_export_path(nullptr, QStringLiteral("会员信息")); });
}
