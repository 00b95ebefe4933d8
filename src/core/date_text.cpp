#include "core/date_text.h"

QString date_text(const QDate& date) {
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString time_text(const QDateTime& when) {
    return date_text(when.date()) + when.time().toString(QStringLiteral("h时mm分ss秒"));
}

QString month_text(const QDate& date) { return QStringLiteral("%1年%2月").arg(date.year()).arg(date.month()); }

QString day_key(const QString& month_text, int day) { return month_text + QString::number(day) + QStringLiteral("日"); }
