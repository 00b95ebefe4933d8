/*
 * Builds the modal box for one message text and its single button; the kind changes only the title
 * and the caption.
 */
#include "app/message_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MessageWindow::MessageWindow(MessageKind kind, const QString& text, QWidget* parent)
    : QDialog(parent), text_label_(new QLabel(text, this)) {
    setWindowTitle(kind == MessageKind::Tip ? QStringLiteral("提示") : QStringLiteral("消息"));
    setModal(true);
    // Unwrapped, a long notice would widen the box to fit one line; the minimum width keeps a
    // short one readable.
    text_label_->setWordWrap(true);
    text_label_->setMinimumWidth(320);
    auto* ok = new QPushButton(kind == MessageKind::Tip ? QStringLiteral("关闭") : QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_label_);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

QString MessageWindow::text() const { return text_label_->text(); }
