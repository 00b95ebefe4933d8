#pragma once
// Dates and times as the tables hold them.
#include <QDate>
#include <QDateTime>
#include <QString>

// "2016年5月5日": no leading zeros.
QString date_text(const QDate& date);
// The date of such a text (leading zeros allowed); invalid when the text is no date.
QDate date_from_text(const QString& text);
// A date as typed by hand: "1990年5月6日", "1990-5-6", "1990/5/6", "1990.5.6" or "19900506"; invalid
// when the text is none of these or no day of the calendar.
QDate typed_date(const QString& text);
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

// Whether a card of the expiry text is over its term on the day: from the start of its 到期日期 day
// on (a time after the date is not read); an expiry that is no date, or no day, never is.
bool expired_on(const QString& expiry, const QDate& day);

// Day numbers of the automation form: whole days since 30 December 1899, the fraction the time of day.
// The number kept within 1 January 100 (−657434) and 31 December 9999 (2958465).
double clamp_date(double day_number);
// A number that grows steadily with time: before 1899-12-30 the fraction counts forward in time too.
double date_to_linear(double day_number);
// −1, 0 or 1 as a is before, at or after b, both clamped and made linear first.
int compare_dates(double a, double b);
// The day number of a date and time.
double day_number(const QDateTime& when);
