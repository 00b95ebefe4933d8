#pragma once
// The message editor of the message windows: signature and content boxes, the full text in the
// preview, its count, the banned-word check with its result label, and the hint and support buttons.
// Every change empties the check result, so a changed text has to pass the check again.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

inline constexpr int kMaxMessageCharacters = 400;
inline const QString kTooLongMessage = QStringLiteral("超过最大限度400字！");

class MessageComposer : public QWidget {
    Q_OBJECT
public:
    explicit MessageComposer(QWidget* parent = nullptr);

    QString signature() const;
    QString content() const;
    // "【" signature "】" content "退订回复TD"
    QString full_text() const;
    int character_count() const;
    int messages_per_recipient() const;
    bool check_passed() const;
    void set_texts(const QString& signature, const QString& content);

    // The check button: the first listed banned word in the content fails it.
    void check_banned_words();

    QLineEdit* signature_field() const { return signature_field_; }
    QPlainTextEdit* content_field() const { return content_field_; }
    QPlainTextEdit* preview_field() const { return preview_field_; }
    QLabel* counter_label() const { return counter_label_; }
    QLabel* result_label() const { return result_label_; }
    QPushButton* check_button() const { return check_button_; }
    QPushButton* preview_hint_button() const { return preview_hint_button_; }
    QPushButton* check_hint_button() const { return check_hint_button_; }
    QPushButton* signature_hint_button() const { return signature_hint_button_; }
    QPushButton* support_button() const { return support_button_; }

signals:
    // After the preview and the counter were rebuilt.
    void changed();

private:
    void rebuild();

    QLineEdit* signature_field_;
    QPlainTextEdit* content_field_;
    QPlainTextEdit* preview_field_;
    QLabel* counter_label_;
    QLabel* result_label_;
    QPushButton* check_button_;
    QPushButton* preview_hint_button_;
    QPushButton* check_hint_button_;
    QPushButton* signature_hint_button_;
    QPushButton* support_button_;
    bool over_limit_shown_ = false;
};
