#pragma once
// The main window: the panel of window buttons, the hot keys F1–F8, the status field, and the exit
// that tells the server the front desk is leaving. It holds the program's session and hands it to every
// window it opens.
#include "data/store_session.h"
#include "platform/print_device.h"

#include <QMainWindow>
#include <functional>

class QGridLayout;
class QLabel;
class QShortcut;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    StoreSession& session() const { return session_; }
    // The print object of the receipts the main window prints itself (the quick-charge keys).
    PrintDevice& print_device() { return print_device_; }

    // A button of the main panel that opens a window.
    QWidget* add_window_button(const QString& caption, std::function<void()> open);
    QList<QWidget*> icons() const { return icons_; }
    // F1–F8 as shortcuts of this program (not grabbed from other programs): ids 33001–33008.
    void register_hot_keys();
    bool hot_keys_registered() const { return !hot_keys_.isEmpty(); }
    // Every icon side × side.
    void resize_icons(int side);
    // Where the two centre panels go on a screen of that size.
    static QPoint centre_panel_origin(const QSize& screen);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    StoreSession& session_;
    QWidget* panel_;
    QGridLayout* panel_layout_;
    QLabel* status_;
    QList<QWidget*> icons_;
    QList<QShortcut*> hot_keys_;
    PrintDevice print_device_;
};
