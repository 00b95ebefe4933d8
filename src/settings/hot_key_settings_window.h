#pragma once
// Binds F1 to F8 of the main window to service items: eight lists of the store's items (or none) and a
// save button. The row is kept on the server and mirrored into the local 快捷键表 for offline mode.
#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;
struct StoreSession;

class HotKeySettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit HotKeySettingsWindow(StoreSession& session, QWidget* parent = nullptr);

    // List k − 1 is the list of key Fk.
    const QList<QComboBox*>& key_lists() const { return key_lists_; }
    QPushButton* save_button() const { return save_button_; }

    void load_hot_key_lists();
    void save_hot_keys();

private:
    QStringList list_texts() const;
    bool keys_listed();

    StoreSession& session_;
    QList<QComboBox*> key_lists_;
    QStringList entries_; // the store's items, the only texts a key takes
    QPushButton* save_button_;
};

// The window works only online: offline it refuses before it opens.
void open_hot_key_settings_window(StoreSession& session, QWidget* parent);
