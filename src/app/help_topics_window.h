#pragma once
// The built-in manual: topic names on the left, one 750 × 400 page per topic on the right.
// The last list item "退出" closes the window, as does Esc.
#include <QDialog>

class QStackedWidget;
class QTreeWidget;

class HelpTopicsWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpTopicsWindow(QWidget* parent = nullptr);

    QTreeWidget* topic_list() const { return topic_list_; }
    QStackedWidget* pages() const { return pages_; }

private:
    void on_selection_changed();
    void fit_list_to_topics();

    QTreeWidget* topic_list_;
    QStackedWidget* pages_;
};
