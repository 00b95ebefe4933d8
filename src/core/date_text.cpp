#include "core/date_text.h"

QString date_text(const QDate& date) {
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString time_text(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
