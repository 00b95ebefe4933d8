#pragma once
// The commission window (提成管理): a month's totals per staff member, from card sales or from
// services, worked out with a task amount and a ratio; the list's export and a help video.
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct StoreSession;

inline const QString kCommissionHint = QStringLiteral(
    "提成管理可方便的统计办理会员提成及商品销售提成等，可自定义减去任务金额，自定义设置提成比例 自动计算，可导出！");

class CommissionWindow : public QDialog {
    Q_OBJECT
public:
    explicit CommissionWindow(StoreSession& session, QWidget* parent = nullptr);

    void query_card_sales_commission();
    void query_service_commission();
    void calculate_commission();
    void export_commission_list();
    static void open_commission_help_video();

    QDateEdit* month_box() const { return month_box_; }
    QLineEdit* task_box() const { return task_box_; }
    QLineEdit* ratio_box() const { return ratio_box_; }
    QPushButton* card_sales_button() const { return card_sales_button_; }
    QPushButton* service_button() const { return service_button_; }
    QPushButton* calculate_button() const { return calculate_button_; }
    QPushButton* export_button() const { return export_button_; }
    QTreeWidget* commission_list() const { return commission_list_; }

private:
    // Both query buttons stay off while `amounts` runs; the list then holds its totals.
    template <typename Query> void run_query(Query amounts);
    void set_buttons_enabled(bool enabled);

    StoreSession& session_;
    QDateEdit* month_box_;
    QLineEdit* task_box_;
    QLineEdit* ratio_box_;
    QPushButton* card_sales_button_;
    QPushButton* service_button_;
    QPushButton* calculate_button_;
    QPushButton* export_button_;
    QTreeWidget* commission_list_;
};

void open_commission_window(StoreSession& session, QWidget* parent = nullptr);
