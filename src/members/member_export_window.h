#pragma once
// The member export window "导出会员": the store's members loaded page by page into the list, then
// written to a workbook or CSV file the operator chooses, which then opens; under the store's export
// right, online and offline.
#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
struct StoreSession;

inline const QString kExportDoneMessage = QStringLiteral("导出完成！");

class MemberExportWindow : public QDialog {
    Q_OBJECT
public:
    explicit MemberExportWindow(StoreSession& session, QWidget* parent = nullptr);

    // The right, the loading, the file choice, the writing, the log line and the opening.
    void export_members();

    QLabel* count_label() const { return count_label_; }
    QProgressBar* progress_bar() const { return progress_bar_; }
    QLabel* status_label() const { return status_label_; }
    QTreeWidget* member_list() const { return member_list_; }
    QPushButton* export_button() const { return export_button_; }

private:
    // The "共有会员资料" count and the progress bar's maximum; false when the server cannot be reached.
    bool show_member_count();
    bool load_members();
    void set_status(const QString& text);

    StoreSession& session_;
    QLabel* count_label_;
    QProgressBar* progress_bar_;
    QLabel* status_label_;
    QTreeWidget* member_list_;
    QPushButton* export_button_;
    QList<QStringList> rows_;
};
