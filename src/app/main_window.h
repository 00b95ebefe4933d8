#pragma once
// The main window, the operator's home: who is logged in, the store and whether the desk works online
// or offline; the window buttons grouped by subsystem; the hot keys F1–F8; the status field; and the exit
// that tells the server the front desk is leaving. It holds the program's session and hands it to every
// window it opens.
#include "data/store_session.h"
#include "platform/print_device.h"

#include <QMainWindow>
#include <QMap>
#include <functional>

class QHBoxLayout;
class QGroupBox;
class QLabel;
class HotKeys;

// The button groups of the main window, one per subsystem, shown in this order.
namespace button_group {
inline const QString members = QStringLiteral("会员与卡");
inline const QString checkout = QStringLiteral("收银");
inline const QString goods = QStringLiteral("商品");
inline const QString reports = QStringLiteral("报表与日志");
inline const QString staff = QStringLiteral("员工与结算");
inline const QString lockers = QStringLiteral("储物柜");
inline const QString group_buy = QStringLiteral("团购与在线");
inline const QString messages = QStringLiteral("短信");
inline const QString settings = QStringLiteral("系统设置");
inline const QString help = QStringLiteral("帮助");
} // namespace button_group

class QScrollArea;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Follows the link: a switch to offline mode mid-run shows in the window at once, and the notice
    // about the operation then in hand as a tip.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    StoreSession& session() const { return session_; }
    // The print object of the receipts the main window prints itself (the quick-charge keys).
    PrintDevice& print_device() { return print_device_; }

    // A button that opens a window, at the end of its group (a group not listed above comes last).
    QWidget* add_window_button(const QString& group, const QString& caption, std::function<void()> open);
    QList<QWidget*> icons() const { return icons_; }
    // The group box that holds a group's buttons; null while it has none.
    QGroupBox* button_group_box(const QString& group) const { return groups_.value(group); }
    // F1–F8 (ids 33001–33008) with any window of the desk in front, and where the display allows, with
    // any program in front.
    void register_hot_keys();
    HotKeys* hot_keys() const { return hot_keys_; }
    bool hot_keys_registered() const { return hot_keys_ != nullptr; }
    // Every icon side × side, kept within the icon sizes a screen holds; the window follows the icons.
    void resize_icons(int side);
    // The icons at the session's icon size (as they are when it holds none), the window fitted to them.
    void show_icon_size_setting();
    // The operator, the store and online or offline, from the session.
    void show_session();
    QLabel* operator_label() const { return operator_label_; }
    QLabel* store_label() const { return store_label_; }
    QLabel* mode_label() const { return mode_label_; }
    // Where the two centre panels go on a screen of that size.
    static QPoint centre_panel_origin(const QSize& screen);
    // The window's place in a screen's free area: at the centre panels' origin, kept whole on the screen.
    static QPoint centre_panel_position(const QRect& area, const QSize& window);
    void place_on_screen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QGroupBox* group_box(const QString& group);
    QList<QGroupBox*> ordered_groups() const;
    QSize place_groups(int rows, int width);
    void set_icon_side(int side);
    void fit_to_content();
    void resize_to(const QSize& groups, const QMargins& margins, const QSize& available);

    StoreSession& session_;
    QLabel* operator_label_;
    QLabel* store_label_;
    QLabel* mode_label_;
    QScrollArea* scroll_;
    QWidget* panel_;
    QHBoxLayout* header_;
    int icon_side_ = 105; // as set; shown smaller where the screen would not hold the groups
    QLabel* status_;
    QMap<QString, QGroupBox*> groups_;
    QList<QWidget*> icons_;
    HotKeys* hot_keys_ = nullptr;
    PrintDevice print_device_;
};
