#pragma once
// The member card list for messages: the store's cards that have not expired, with mobile, type,
// expiry, state and balance, sorted by expiry or by balance. It needs the server.
#include "core/result.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct StoreSession;

inline const QString kSortByExpiry = QStringLiteral("按到期日期排序");
inline const QString kSortByBalance = QStringLiteral("按卡片余额排序");

class MemberCardListWindow : public QDialog {
    Q_OBJECT
public:
    explicit MemberCardListWindow(StoreSession& session, QWidget* parent = nullptr);

    void load_card_list();

    QComboBox* sort_option() const { return sort_option_; }
    QLineEdit* text_box() const { return text_box_; }
    QPushButton* load_button() const { return load_button_; }
    QTreeWidget* card_list() const { return card_list_; }

private:
    // The pages into the list, a pause after each; its repaints paced while it fills.
    Result<void> fill_card_list();

    StoreSession& session_;
    QComboBox* sort_option_;
    QLineEdit* text_box_;
    QPushButton* load_button_;
    QTreeWidget* card_list_;
};

void open_member_card_list_window(StoreSession& session, QWidget* parent = nullptr);
