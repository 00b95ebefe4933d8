#pragma once
// The operation-log window: the store's log of one day (time, action, amount, operator, type), loaded
// when the window opens and when the date changes, or by the query button; a search that marks the
// lines whose action holds the text; header sorts of the operator and type columns; the detail window
// of a line.
#include <QDialog>

class QAction;
class QDateEdit;
class QMenu;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
enum class DayLogAsk;
struct LogLine;
struct StoreSession;

class OperationLogWindow : public QDialog {
    Q_OBJECT
public:
    explicit OperationLogWindow(StoreSession& session, QWidget* parent = nullptr);

    // The query button: the server's order (offline newest first).
    void load_log_by_query();
    // On opening and on a date change: newest first.
    void load_log_for_day();
    void search_log();

    QTreeWidget* log_list() const { return log_list_; }
    QDateEdit* date_box() const { return date_box_; }
    QPushButton* query_button() const { return query_button_; }
    QLineEdit* search_box() const { return search_box_; }
    QPushButton* search_button() const { return search_button_; }
    // "操作日志菜单", popped up by a right click on the list: the clicked line's detail, the query again.
    QMenu* log_menu() const { return log_menu_; }
    void show_log_menu(const QPoint& position);

private:
    // Empties the list and its marks, then fills it with the day's lines; sorted newest first when asked.
    void load_day(DayLogAsk ask, bool newest_first);
    void fill_list(const QList<LogLine>& lines);
    void sort_by_header(int column);
    void open_detail(QTreeWidgetItem* row);
    void make_log_menu();

    StoreSession& session_;
    QDateEdit* date_box_;
    QPushButton* query_button_;
    QLineEdit* search_box_;
    QPushButton* search_button_;
    QTreeWidget* log_list_;
    QMenu* log_menu_ = nullptr;
    QAction* detail_action_ = nullptr;
};

// The detail window of one log line: its five cells, one in each field.
class OperationLogDetailWindow : public QDialog {
    Q_OBJECT
public:
    explicit OperationLogDetailWindow(const QStringList& cells, QWidget* parent = nullptr);
    QList<QLineEdit*> fields() const { return fields_; }

private:
    QList<QLineEdit*> fields_;
};

void open_operation_log_window(StoreSession& session, QWidget* parent = nullptr);
