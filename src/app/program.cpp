/*
 * Starts the desk and connects the main window to the windows of the subsystems. program_init sets
 * up the process-wide state, then either serves the --store command and leaves, or builds the main
 * window, runs the start-up steps with the login and enters the event loop. The button handlers
 * fetch the session from the main window when clicked, so the windows that need it work on the
 * same object. The order inside program_init matters, both for what each step finds ready and for
 * what is torn down first at the end.
 */
#include "app/program.h"

#include "app/discard_guard.h"
#include "app/gbk_field_guard.h"
#include "app/icon_animation.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/module_initialisers.h"
#include "app/startup.h"
#include "app/startup_store.h"
#include "app/update_window.h"
#include "app/notes_window.h"
#include "app/offline_guard.h"
#include "app/qt_translations.h"
#include "checkout/member_checkout_window.h"
#include "checkout/project_cashier_window.h"
#include "core/program_name.h"
#include "core/settings.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "groupbuy/group_buy_details_window.h"
#include "groupbuy/online_tickets_window.h"
#include "groupbuy/payment_details_window.h"
#include "groupbuy/withdrawal_window.h"
#include "sms/wechat_window.h"
#include "members/card_freeze_window.h"
#include "members/card_password_window.h"
#include "members/card_type_chooser.h"
#include "members/card_type_settings_window.h"
#include "members/package_ticket_window.h"
#include "members/member_edit_window.h"
#include "members/member_management_window.h"
#include "members/recharge_window.h"
#include "members/renewal_window.h"
#include "platform/help_link.h"
#include "reports/accounts_window.h"
#include "reports/operation_log_window.h"
#include "settings/float_cash_window.h"
#include "app/help_topics_window.h"
#include "settings/hot_key_settings_window.h"
#include "settings/item_settings_window.h"
#include "settings/receipt_settings.h"
#include "settings/system_parameters_window.h"
#include "settings/voucher_settings_window.h"
#include "sms/reminder_schedule.h"
#include "sms/reminder_settings_window.h"
#include "sms/sms_mass_send_window.h"
#include "staff/settlement_payment_window.h"
#include "staff/staff_window.h"
#include "lockers/locker_window.h"
#include "sms/birthday_list_window.h"
#include "sms/member_card_list_window.h"
#include "staff/commission_window.h"
#include "goods/goods_list_window.h"
#include "goods/supermarket_checkout_window.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

namespace {
// Frees the global objects once, when start-up's scope ends.
struct ExitCallback {
    // Placed in a destructor because program_init has several returns: the globals are freed on
    // each one that follows the object's construction, without a call at every exit.
    ~ExitCallback() { free_global_variables(); }
};

// A help video, an instructional clip, the maker's page or the feedback page lives on a web host of the
// shop's choosing; its button stays off while none is set. An online-only page refuses offline.
void add_help_link_button(MainWindow& window, const QString& caption, const QString& key, bool online_only = false) {
    // The key and the flag are captured by value because the handler outlives this call; the
    // window is captured by reference and has to live as long as its button.
    QWidget* button = window.add_window_button(button_group::help, caption, [&window, key, online_only] {
        // With online_only false the guard is not called at all, so the page opens offline too and
        // no refusal is shown.
        if (!online_only || offline_guard(window.session(), kOfflineOperationRefused))
            open_help_link(key);
    });
    // The setting is read while the button is made. An address entered later does not switch this
    // button on by itself.
    button->setEnabled(!setting(key).isEmpty());
    if (setting(key).isEmpty())
        button->setToolTip(QStringLiteral("未设置网页地址"));
}

// 会员管理, whose double-clicked card opens the member checkout.
void open_member_management(StoreSession& session, QWidget* parent) {
    MemberManagementWindow management(session, parent);
    // The management window is the context of the connection, so the handler ends with it. The
    // checkout opens as its child, and exec keeps the window on the stack alive while the captured
    // references are in use.
    QObject::connect(&management, &MemberManagementWindow::checkout_requested, &management,
                     [&session, &management](const QString& card) { open_member_checkout_for(session, card, &management); });
    management.exec();
}

// `qelmar --store ACCOUNT STORE` sets up the store identity of a new front desk.
int set_up_store(const QStringList& args) {
    // The count includes the program name: a correct call gives 4 entries, with the account at
    // index 2 and the store at index 3.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: qelmar --store ACCOUNT STORE\n");
        return 2;
    }
    const auto written = startup::write_store_identity(args[2], args[3]);
    if (!written)
        std::fprintf(stderr, "%s\n", qPrintable(written.error().message));
    // The exit code tells a calling script what happened: 0 for a written identity, 1 for a failed
    // write, 2 above for wrong arguments.
    return written ? 0 : 1;
}
} // namespace

// Each call puts its button at the end of its group, so the order of the calls decides the order
// within a group, even where calls for one group stand apart. The handlers capture the window by
// reference and must not outlive it.
void add_window_buttons(MainWindow& window) {
    // The chooser is a temporary that lives until exec returns, so it is gone once the operator
    // closes it. The other handlers that call exec on a temporary work the same way.
    window.add_window_button(button_group::members, QStringLiteral("办理会员"),
                             [&window] { CardTypeChooser(window.session(), &window).exec(); });
    window.add_window_button(button_group::members, QStringLiteral("会员续费"),
                             [&window] { open_card_renewal(window.session(), &window); });
    window.add_window_button(button_group::members, QStringLiteral("会员管理"),
                             [&window] { open_member_management(window.session(), &window); });
    window.add_window_button(button_group::members, QStringLiteral("会员充值"),
                             [&window] { open_member_recharge(window.session(), &window); });
    window.add_window_button(button_group::members, QStringLiteral("会员修改"),
                             [&window] { open_member_edit(window.session(), &window); });
    window.add_window_button(button_group::members, QStringLiteral("冻结/解冻"),
                             [&window] { open_card_freeze(window.session(), &window); });
    window.add_window_button(button_group::members, QStringLiteral("卡密码"),
                             [&window] { open_card_password(window.session(), &window); });
    window.add_window_button(button_group::members, QStringLiteral("卡种设置"),
                             [&window] { open_card_type_settings(window.session(), &window); });
    window.add_window_button(button_group::members, QStringLiteral("套票设置"),
                             [&window] { open_package_tickets(window.session(), &window); });

    window.add_window_button(button_group::messages, QStringLiteral("短信设置"),
                             [&window] { open_reminder_settings_window(window.session(), &window); });
    window.add_window_button(button_group::messages, QStringLiteral("短信群发"),
                             [&window] { open_sms_mass_send_window(window.session(), &window); });
    window.add_window_button(button_group::checkout, QStringLiteral("会员刷卡"),
                             [&window] { open_member_checkout(window.session(), &window); });
    window.add_window_button(button_group::checkout, QStringLiteral("非会员收费"),
                             [&window] { open_project_cashier(window.session(), &window); });
    // Shown among the cash desk's buttons, although the window itself comes from the group-buy
    // code.
    window.add_window_button(button_group::checkout, QStringLiteral("团购明细"),
                             [&window] { open_group_buy_details(window.session(), &window); });

    window.add_window_button(button_group::settings, QStringLiteral("小票设置"),
                             [&window] { ReceiptSettingsWindow(window.session(), &window).exec(); });
    // A named window instead of a temporary, since the signal has to be connected before exec. A
    // new icon size can then reach the main window while the parameters are still open.
    window.add_window_button(button_group::settings, QStringLiteral("系统参数"), [&window] {
        SystemParametersWindow parameters(window.session(), &window);
        QObject::connect(&parameters, &SystemParametersWindow::icon_size_changed, &window,
                         &MainWindow::resize_icons);
        parameters.exec();
    });
    window.add_window_button(button_group::settings, QStringLiteral("快捷键设置"),
                             [&window] { open_hot_key_settings_window(window.session(), &window); });
    window.add_window_button(button_group::settings, QStringLiteral("代金券设置"),
                             [&window] { open_voucher_window(window.session(), &window); });
    window.add_window_button(button_group::settings, QStringLiteral("项目设置"),
                             [&window] { open_item_settings_window(window.session(), &window); });
    window.add_window_button(button_group::settings, QStringLiteral("版本更新"),
                             [&window] { UpdateWindow(window.session(), &window).exec(); });

    window.add_window_button(button_group::reports, QStringLiteral("营业账目"),
                             [&window] { AccountsWindow(window.session(), &window).exec(); });
    window.add_window_button(button_group::reports, QStringLiteral("操作日志"),
                             [&window] { open_operation_log_window(window.session(), &window); });
    window.add_window_button(button_group::reports, QStringLiteral("记事本"),
                             [&window] { NotesWindow(window.session(), &window).exec(); });
    window.add_window_button(button_group::staff, QStringLiteral("员工管理"),
                             [&window] { open_staff_window(window.session(), &window); });
    window.add_window_button(button_group::staff, QStringLiteral("商家结算"),
                             [&window] { open_settlement_payment_window(window.session(), &window); });
    window.add_window_button(button_group::lockers, QStringLiteral("储物柜"),
                             [&window] { open_locker_window(window.session(), &window); });
    window.add_window_button(button_group::group_buy, QStringLiteral("网络购票"),
                             [&window] { open_online_tickets(window.session(), &window); });
    window.add_window_button(button_group::group_buy, QStringLiteral("支付宝/微信明细"),
                             [&window] { open_payment_details(window.session(), &window); });
    window.add_window_button(button_group::group_buy, QStringLiteral("提现"),
                             [&window] { open_withdrawal_window(window.session(), &window); });
    window.add_window_button(button_group::group_buy, QStringLiteral("微信互动"),
                             [&window] { open_wechat_window(window.session(), &window); });

    // Follows 员工管理 and 商家结算 in the staff group, although it is added well after them.
    window.add_window_button(button_group::staff, QStringLiteral("提成管理"),
                             [&window] { open_commission_window(window.session(), &window); });
    window.add_window_button(button_group::messages, QStringLiteral("生日提醒"),
                             [&window] { open_birthday_list_window(window.session(), &window); });
    window.add_window_button(button_group::messages, QStringLiteral("会员卡列表"),
                             [&window] { open_member_card_list_window(window.session(), &window); });
    window.add_window_button(button_group::goods, QStringLiteral("商品管理"),
                             [&window] { open_goods_window(window.session(), &window); });
    window.add_window_button(button_group::goods, QStringLiteral("超市收银"),
                             [&window] { open_supermarket_checkout(window.session(), &window); });

    window.add_window_button(button_group::help, QStringLiteral("帮助"), [&window] { HelpTopicsWindow(&window).exec(); });
    // Makes 帮助视频1 to 帮助视频4 with the keys help/video1 to help/video4. A key without an address
    // still gets its button, switched off.
    for (int video = 1; video <= 4; ++video)
        add_help_link_button(window, QStringLiteral("帮助视频%1").arg(video), QStringLiteral("help/video%1").arg(video));
    for (int clip = 1; clip <= 2; ++clip)
        add_help_link_button(window, QStringLiteral("教学视频%1").arg(clip), QStringLiteral("help/clip%1").arg(clip));
    window.add_window_button(button_group::settings, QStringLiteral("底钱设置"),
                             [&window] { FloatCashWindow(window.session(), &window).exec(); });
    add_help_link_button(window, QStringLiteral("厂家主页"), QStringLiteral("help/maker_page"));
    // The one link made with online_only set, so it alone is refused in offline mode.
    add_help_link_button(window, QStringLiteral("意见反馈"), QStringLiteral("help/feedback"), true);
}

// Returns the exit code of the process. The application object comes first, because widgets,
// translations and the cursor all depend on it.
int program_init(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(kProgramVersion);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); // dates and numbers in the Chinese form
    if (!install_qt_chinese_texts())
        qWarning("未安装 Qt 的中文翻译（qt6-translations-l10n），Qt 自带的对话框将显示英文");
    // Both guards are installed on the application before the first window is made, the login
    // window included.
    install_gbk_field_guard(application);
    ask_before_discarding_typed_input(application);
    init_global_variables();
    // Declared straight after the globals are set up, so that every return from here on frees
    // them, the --store one included.
    ExitCallback exit_callback;
    run_module_initialisers();
    // The windows cannot repaint while the desk waits on the server: the pointer says it is busy.
    set_busy_indicator([](bool busy) {
        // Qt keeps override cursors on a stack, so each true needs its own false: after two trues
        // and one false the wait cursor would still show.
        if (!busy) {
            QGuiApplication::restoreOverrideCursor();
            return;
        }
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait on the server holds up the event loop, so the new cursor is pushed to the
        // window system now; otherwise it might appear only when the wait is over.
        QGuiApplication::sync();
    });
    const QStringList args = application.arguments();
    // A plain start has only the program name, size 1, and goes on to the window. The set-up is
    // served before any window or login, and its result becomes the exit code.
    if (args.size() > 1 && args[1] == QStringLiteral("--store"))
        return set_up_store(args);

    MainWindow window;
    // The operator's name or post may have changed with the account that ended the session.
    set_session_renewal([&window](StoreSession& session) {
        // The labels are refreshed only when the login was renewed; otherwise they keep what they
        // showed. The result goes back to the caller either way.
        const bool renewed = renew_operator_login(session);
        if (renewed)
            window.show_session();
        return renewed;
    });
    // The buttons are in place before the login runs. That is possible because their handlers
    // touch the session only on a click.
    add_window_buttons(window);
    // The login passes only when its dialog ends as Accepted; closing the dialog gives Rejected
    // and so false. The second step tells the operator that the desk goes on in offline mode.
    const StartupSteps steps{[&window] { return LoginWindow(window.session()).exec() == QDialog::Accepted; },
                             [] { show_tip(QStringLiteral("无法连接服务器，软件将在断网模式下运行。")); }};
    // An ended start-up counts as a normal exit with code 0, and the steps below, from placing the
    // window to the reminders, never run.
    if (startup_main_window(window, steps) == StartupResult::EndProgram)
        return 0;
    // Positioned before it is shown, so that it does not appear in one place and then jump to
    // another.
    window.place_on_screen();
    window.show();
    // Comes after the start-up steps, so the reminders begin with the session those steps have
    // left behind.
    start_member_reminders(window.session(), &window);
    // icons() returns a copy of the list, so the animation gets the buttons added up to this
    // point.
    IconAnimation animation(window.icons());
    // Connected before start, so the end of the animation cannot be missed. The icons then take
    // the session's size and the window is fitted to them.
    QObject::connect(&animation, &IconAnimation::finished, &window, &MainWindow::show_icon_size_setting);
    animation.start();
    // Blocks until the program quits. The locals then go in reverse order: the animation before
    // the window whose icons it was given, the window before the globals that exit_callback frees,
    // and the application last.
    return application.exec();
}
