#pragma once
// The store's display parameters: receipts with a customer stub, and the size of the main window's
// icons. Opening makes a new store's settings record; saving goes to the server and is mirrored into
// the local 系统设置表 for offline mode.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct StoreSession;

class SystemParametersWindow : public QDialog {
    Q_OBJECT
public:
    explicit SystemParametersWindow(StoreSession& session, QWidget* parent = nullptr);

    QCheckBox* stub_box() const { return stub_box_; }
    QLineEdit* icon_size_edit() const { return icon_size_edit_; }
    QPushButton* save_button() const { return save_button_; }
    QPushButton* close_button() const { return close_button_; }

    void save();

signals:
    // A saved icon size: the main window shows its icons side × side.
    void icon_size_changed(int side);

private:
    void show_current_values();

    StoreSession& session_;
    QCheckBox* stub_box_;
    QLineEdit* icon_size_edit_;
    QPushButton* save_button_;
    QPushButton* close_button_;
};
