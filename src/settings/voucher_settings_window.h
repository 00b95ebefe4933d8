#pragma once
// Vouchers of the store: the list (name, amount) and the adding of a voucher under the manager
// password. A voucher is a row of 项目设置表 on the server, mirrored in the local table file.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
struct StoreSession;

class VoucherSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit VoucherSettingsWindow(StoreSession& session, QWidget* parent = nullptr);

    void load_voucher_list();
    void add_voucher();
    // "删除该代金券": the selected voucher, under the manager password; online only.
    void delete_selected_voucher();

    QLineEdit* name_field() const { return name_field_; }
    QLineEdit* amount_field() const { return amount_field_; }
    QLineEdit* password_field() const { return password_field_; }
    QPushButton* add_button() const { return add_button_; }
    QTreeWidget* voucher_list() const { return voucher_list_; }

protected:
    // Enter moves the focus on and adds the voucher.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool fields_complete();
    bool save_voucher(const QString& name, const QString& amount);
    void append_list_row(const QString& name, const QString& amount);
    void show_voucher_menu(const QPoint& position);

    StoreSession& session_;
    QLineEdit* name_field_;
    QLineEdit* amount_field_;
    QLineEdit* password_field_;
    QPushButton* add_button_;
    QTreeWidget* voucher_list_;
};

void open_voucher_window(StoreSession& session, QWidget* parent = nullptr);
