#pragma once
// The consumption records of one member card, opened from the member checkout with its card number:
// every line of the card in the order written (no sort), and their export to a workbook.
#include <QDialog>

class QPushButton;
class QTreeWidget;
struct StoreSession;

class ConsumptionDetailWindow : public QDialog {
    Q_OBJECT
public:
    ConsumptionDetailWindow(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);

    // Fills the list with the card's lines (on opening).
    void load_consumption_records();
    void export_consumption_details();

    QTreeWidget* record_list() const { return record_list_; }
    QPushButton* export_button() const { return export_button_; }

private:
    StoreSession& session_;
    const QString card_number_;
    QTreeWidget* record_list_;
    QPushButton* export_button_;
};

void open_consumption_details(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);
