#pragma once
// The member reminder settings: the welcome, birthday and expiry messages of the store, each with its
// signature, content, preview, banned-word check and a save that needs a received trial message.
// Opened only online.
#include "sms/reminder_settings_store.h"

#include <QDialog>

class MessageComposer;
class QLabel;
class QPushButton;
class QTabWidget;

class ReminderSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReminderSettingsWindow(StoreSession& session, QWidget* parent = nullptr);

    // The stored texts, the count and the price (reminder_settings).
    void load_settings();
    // The save button of a kind.
    void save_reminder_texts(ReminderKind kind);

    MessageComposer* composer(ReminderKind kind) const { return page(kind).composer; }
    QPushButton* save_button(ReminderKind kind) const { return page(kind).save_button; }
    QLabel* balance_label() const { return balance_label_; }
    QLabel* price_label() const { return price_label_; }
    QTabWidget* kind_tabs() const { return kind_tabs_; }

private:
    struct KindPage {
        MessageComposer* composer = nullptr;
        QPushButton* save_button = nullptr;
    };
    const KindPage& page(ReminderKind kind) const { return pages_[int(kind)]; }
    QWidget* make_page(ReminderKind kind);
    bool texts_ready(ReminderKind kind);
    bool trial_received(ReminderKind kind);
    void show_balance(double balance);
    void refresh_balance();

    StoreSession& session_;
    QLabel* balance_label_;
    QLabel* price_label_;
    QTabWidget* kind_tabs_;
    KindPage pages_[3];
    double balance_ = 0;
};

// Refuses offline ("断网情况下不支持此操作！"); otherwise opens the window modally.
void open_reminder_settings_window(StoreSession& session, QWidget* parent = nullptr);
