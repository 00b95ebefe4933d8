#pragma once
// The notebook: a note typed and recorded with the time and the operator.
#include "data/store_session.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class NotesWindow : public QDialog {
    Q_OBJECT
public:
    explicit NotesWindow(StoreSession& session, QWidget* parent = nullptr);

    void record_note();

    QPlainTextEdit* content_field() const { return content_field_; }
    QPushButton* record_button() const { return record_button_; }
    QPushButton* close_button() const { return close_button_; }

private:
    StoreSession& session_;
    QPlainTextEdit* content_field_;
    QPushButton* record_button_;
    QPushButton* close_button_;
};
