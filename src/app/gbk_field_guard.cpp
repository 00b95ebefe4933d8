#include "app/gbk_field_guard.h"

#include "app/messages.h"
#include "core/field_rules.h"
#include "core/gbk_text.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {
// The label the layout shows beside the widget (a form's row label, a grid's cell to its left, a
// box's item before it); nullptr when there is none.
QLabel* layout_label(QLayout* layout, QWidget* widget) {
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        return qobject_cast<QLabel*>(form->labelForField(widget));
    const int index = layout->indexOf(widget);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        QLayoutItem* left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
        return left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
    }
    QLayoutItem* before = index > 0 ? layout->itemAt(index - 1) : nullptr;
    return before ? qobject_cast<QLabel*>(before->widget()) : nullptr;
}

// The layout among the parent's that holds the widget itself.
QLayout* holding_layout(QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    for (QLayout* layout : parent->findChildren<QLayout*>())
        if (layout->indexOf(widget) >= 0)
            return layout;
    return nullptr;
}

QString label_text(const QLabel* label) {
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QStringLiteral("：")) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The field's name as the operator sees it: its accessible name, the label beside it or whose buddy it
// is, else its placeholder. A combo box's or spin box's line edit goes by its box.
QString field_name(QWidget* field) {
    QWidget* named = field;
    if (qobject_cast<QComboBox*>(field->parentWidget()) || qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
        named = field->parentWidget();
    if (!named->accessibleName().isEmpty())
        return named->accessibleName();
    if (QLayout* layout = holding_layout(named))
        if (const QLabel* label = layout_label(layout, named); label && !label_text(label).isEmpty())
            return label_text(label);
    for (const QLabel* label : named->window()->findChildren<QLabel*>())
        if (label->buddy() == named && !label_text(label).isEmpty())
            return label_text(label);
    if (auto* line = qobject_cast<QLineEdit*>(field); line && !line->placeholderText().isEmpty())
        return line->placeholderText();
    return QStringLiteral("输入的文字");
}

// The text without the characters GBK cannot hold; `cursor` moves back by what was taken before it.
QString without_unholdable(const QString& text, const QStringList& unholdable, int* cursor) {
    QString kept;
    int taken_before_cursor = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype width = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(at, width);
        if (unholdable.contains(character)) {
            if (at < *cursor)
                taken_before_cursor += int(width);
        } else {
            kept += character;
        }
        at += width;
    }
    *cursor -= taken_before_cursor;
    return kept;
}

class GbkFieldGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish || watched->property(kGuarded).toBool())
            return false;
        watched->setProperty(kGuarded, true);
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            connect(line, &QLineEdit::textEdited, this, [this, line] { check_line(line); });
        else if (auto* box = qobject_cast<QPlainTextEdit*>(watched))
            connect(box, &QPlainTextEdit::textChanged, this, [this, box] { check_box(box); });
        else if (auto* box = qobject_cast<QTextEdit*>(watched))
            connect(box, &QTextEdit::textChanged, this, [this, box] { check_box(box); });
        return false;
    }

private:
    void check_line(QLineEdit* line) {
        const QStringList unholdable = gbk_unholdable(line->text());
        if (unholdable.isEmpty())
            return;
        int cursor = line->cursorPosition();
        line->setText(without_unholdable(line->text(), unholdable, &cursor));
        line->setCursorPosition(cursor);
        tell(line, unholdable);
    }

    static constexpr const char* kGuarded = "gbk_guarded";

    template <typename Box> void check_box(Box* box) {
        if (box->isReadOnly())
            return;
        const QStringList unholdable = gbk_unholdable(box->toPlainText());
        if (unholdable.isEmpty())
            return;
        QTextCursor cursor = box->textCursor();
        int position = cursor.position();
        box->setPlainText(without_unholdable(box->toPlainText(), unholdable, &position));
        cursor = box->textCursor();
        cursor.setPosition(position);
        box->setTextCursor(cursor);
        tell(box, unholdable);
    }

    // After the edit has finished, so the message window does not open inside the key's handling. A
    // password's characters are not shown, not even the refused one.
    static void tell(QWidget* field, const QStringList& unholdable) {
        const auto* line = qobject_cast<QLineEdit*>(field);
        const QString message = line && line->echoMode() != QLineEdit::Normal
                                    ? QStringLiteral("%1包含无法保存的字符").arg(field_name(field))
                                    : gbk_rule(field_name(field), unholdable.join(QString())).error().message;
        QTimer::singleShot(0, field, [field, message] {
            show_message(message);
            field->setFocus();
        });
    }
};
} // namespace

void install_gbk_field_guard(QApplication& application) {
    // Polish reaches every widget once, before it is first shown.
    application.installEventFilter(new GbkFieldGuard(&application));
}
