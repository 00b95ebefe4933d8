#pragma once
// Dates and times as the tables hold them.
#include <QDate>
#include <QDateTime>
#include <QString>

// "2016年5月5日": no leading zeros.
QString date_text(const QDate& date);
// The current date and time as stored in time fields: "2016-05-05 10:03:07".
QString time_text(const QDateTime& when = QDateTime::currentDateTime());
