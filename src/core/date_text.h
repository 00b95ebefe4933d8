#pragma once
// Dates and times as the tables hold them.
#include <QDate>
#include <QDateTime>
#include <QString>

// "2016年5月5日": no leading zeros.
QString date_text(const QDate& date);
// The date of such a text (leading zeros allowed); invalid when the text is no date.
QDate date_from_text(const QString& text);
// The current date and time as stored and printed in time fields: the date text, then hours without a
// leading zero and minutes and seconds with one: "2015年5月10日11时56分00秒". A day's rows are found by
// their date text at the start.
QString time_text(const QDateTime& when = QDateTime::currentDateTime());
// A time text ("2015年5月10日11时56分00秒") or a date text ("2016年5月5日") read back, kept within
// 100-01-01 and 9999-12-31; any other text is the earliest, 100-01-01 0时00分00秒.
QDateTime text_to_date_time(const QString& text);
// "2024年5月": the month of a date, as month reports look their days up.
QString month_text(const QDate& date);
// "2024年5月7日": a day of a month text; day keys of another month text's form find nothing.
QString day_key(const QString& month_text, int day);
