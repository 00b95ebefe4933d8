/*
 * Keeps the text as the box's only state and parses it afresh at each reading. Valid dates are
 * written back in one form, while text that is no date stays as typed until refuse_bad_date
 * reports it.
 */
#include "app/date_field.h"

#include "app/field_checks.h"
#include "core/date_text.h"

#include <QAction>
#include <QCalendarWidget>
#include <QPainter>
#include <QPixmap>

namespace {
// A small calendar leaf: a frame with a darker head.
QIcon calendar_icon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 13, 12);
    painter.fillRect(2, 3, 12, 3, QColor(200, 60, 60));
    // Marks start at x = 3, 7, 11 and y = 8, 11; the last ends at 12, 12, inside the frame's edge
    // at 14.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fillRect(3 + 4 * column, 8 + 3 * row, 2, 2, QColor(90, 90, 90));
    return QIcon(picture);
}
} // namespace

DateField::DateField(const QString& date_text, QWidget* parent) : QLineEdit(date_text, parent) {
    setPlaceholderText(QStringLiteral("如 1990-5-6"));
    QAction* calendar = addAction(calendar_icon(), QLineEdit::TrailingPosition);
    calendar->setToolTip(QStringLiteral("选择日期"));
    connect(calendar, &QAction::triggered, this, &DateField::pick_from_calendar);
    connect(this, &QLineEdit::editingFinished, this, &DateField::tidy);
    tidy();
}

std::optional<QString> DateField::date_text() const {
    if (text().trimmed().isEmpty())
        return QString();
    const QDate date = typed_date(text());
    // The :: is needed: inside the class the bare name means this method.
    return date.isValid() ? std::optional(::date_text(date)) : std::nullopt;
}

void DateField::tidy() {
    // A box of spaces yields an empty date and is cleared; text already in form is not set again.
    if (const std::optional<QString> date = date_text(); date && *date != text())
        setText(*date);
}

void DateField::pick_from_calendar() {
    auto* calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    const QDate typed = typed_date(text());
    calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate& date) {
        // setText does not emit editingFinished, so tidy would not run; the date is therefore put
        // in form here.
        setText(::date_text(date));
        calendar->close();
    });
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

bool refuse_bad_date(DateField* field, const QString& label) {
    // Tests the optional, not its string: an empty box passes, so a required date needs its own
    // check.
    if (field->date_text())
        return false;
    return refuse_by_rule(field, label, failure(QStringLiteral("请输入日期，如 1990-5-6")));
}
