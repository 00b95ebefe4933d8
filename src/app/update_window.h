#pragma once
// The update window: the running version, the newest version the server names and what it changes,
// and a button that opens the new version's download address in the browser. The front desk never
// runs what is downloaded.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct StoreSession;

inline const QString kForcedUpdateMessage = QStringLiteral("此版本为重要版本更新，请您务必更新至最新版本！");

class UpdateWindow : public QDialog {
    Q_OBJECT
public:
    explicit UpdateWindow(StoreSession& session, QWidget* parent = nullptr);

    // Asks the server (version_notice); the button hides when the newest version is the running one. No
    // connection or an empty reply leave the window as it is.
    void load_version_notice();

    QLabel* running_version_label() const { return running_version_; }
    QLabel* latest_version_label() const { return latest_version_; }
    QPlainTextEdit* notes_box() const { return notes_; }
    QPushButton* update_button() const { return update_button_; }
    const QString& update_forced_flag() const { return update_forced_flag_; }

public slots:
    // Closing on a forced update to another version first tells the operator it is a must.
    void reject() override;

private:
    void open_download();

    StoreSession& session_;
    QLabel* running_version_;
    QLabel* latest_version_;
    QPlainTextEdit* notes_;
    QPushButton* update_button_;
    QString update_forced_flag_; // 是否强制 of the last reply
    QString download_address_;
    bool other_version_ = false; // the server names a version other than the running one
};
