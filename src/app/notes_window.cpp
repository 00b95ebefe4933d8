/*
 * Takes a typed note and records it through notes::add. The field is cleared only after a
 * successful write, so a failed note stays there to be tried again.
 */
#include "app/notes_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/note_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

NotesWindow::NotesWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), content_field_(new QPlainTextEdit),
      record_button_(new QPushButton(QStringLiteral("记录"))), close_button_(new QPushButton(QStringLiteral("关闭"))) {
    setWindowTitle(QStringLiteral("记事本"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {record_button_, close_button_}) {
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then trigger one.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("记录内容：")));
    layout->addWidget(content_field_);
    layout->addLayout(buttons);
    resize(420, 300);
    connect(record_button_, &QPushButton::clicked, this, &NotesWindow::record_note);
    connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
}

void NotesWindow::record_note() {
    const QString content = content_field_->toPlainText();
    // Only a text of length zero is refused; a single space or line break counts as content.
    if (refuse_when(content.isEmpty(), content_field_, kEmptyNoteMessage))
        return;
    // Off until the write and any failure message are done, so one note cannot be recorded twice
    // by a second click.
    record_button_->setEnabled(false);
    const bool recorded = passed(notes::add(session_, content));
    record_button_->setEnabled(true);
    if (!recorded)
        return;
    show_message(QStringLiteral("记录成功！"));
    content_field_->clear();
}
