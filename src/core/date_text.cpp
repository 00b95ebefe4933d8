#include "core/date_text.h"

#include <QRegularExpression>

QString date_text(const QDate& date) {
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString time_text(const QDateTime& when) {
    return date_text(when.date()) + when.time().toString(QStringLiteral("h时mm分ss秒"));
}

QDate date_from_text(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}
