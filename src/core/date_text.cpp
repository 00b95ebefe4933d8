/*
 * Converts between calendar dates, the Chinese date texts and fractional day numbers. Parsers
 * differ in how they refuse a text: text_to_date_time falls back to its earliest moment, while
 * date_from_text and typed_date give an invalid QDate that callers must test. Day numbers before
 * the origin carry a negative whole part with a fraction that still runs forward, so compare_dates
 * straightens them before comparing.
 */
#include "core/date_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QRegularExpression>

QString date_text(const QDate& date) {
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString time_text(const QDateTime& when) {
    return date_text(when.date()) + when.time().toString(QStringLiteral("h时mm分ss秒"));
}

QDateTime text_to_date_time(const QString& text) {
    // The time is one optional group, all three parts or none. Five year digits are let through so
    // that a year such as 12345 reaches the upper limit below instead of counting as unreadable.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})年(\\d{1,2})月(\\d{1,2})日(?:(\\d{1,2})时(\\d{1,2})分(\\d{1,2})秒)?$"));
    const QDate earliest(100, 1, 1), latest(9999, 12, 31);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QDateTime(earliest, QTime(0, 0));
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Group 4 has no length when the text is a bare date, which then means midnight.
    const QTime time = match.capturedLength(4) ? QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                                                       match.captured(6).toInt())
                                               : QTime(0, 0);
    // Checked before the limits, because an invalid date cannot be ordered against them:
    // 2023年2月30日 ends here.
    if (!date.isValid() || !time.isValid())
        return QDateTime(earliest, QTime(0, 0));
    if (date < earliest)
        return QDateTime(earliest, QTime(0, 0));
    if (date > latest)
        return QDateTime(latest, QTime(23, 59, 59));
    return QDateTime(date, time);
}

namespace {
// 1 to `most` ASCII digits from `at` and the unit after them; `at` moves past the unit.
std::optional<int> number_and_unit(QStringView text, qsizetype& at, int most, char16_t unit) {
    // Stops after `most` digits, so in a five-digit year the fifth digit stands where 年 is
    // expected and the text is refused.
    int value = 0, digits = 0;
    for (; at < text.size() && digits < most && text[at] >= u'0' && text[at] <= u'9'; ++at, ++digits)
        value = value * 10 + (text[at].unicode() - u'0');
    if (digits == 0 || at >= text.size() || text[at] != unit)
        return std::nullopt;
    ++at;
    return value;
}
} // namespace

// Read by hand rather than by a pattern: a member list checks one per row, 100,000 at a time.
QDate date_from_text(const QString& text) {
    const QStringView date = QStringView(text).trimmed();
    qsizetype at = 0;
    const auto year = number_and_unit(date, at, 4, u'年');
    // Each part is read only if the one before it was, since `at` is where the next part starts.
    const auto month = year ? number_and_unit(date, at, 2, u'月') : std::nullopt;
    const auto day = month ? number_and_unit(date, at, 2, u'日') : std::nullopt;
    // Anything left after 日, such as a time of day, makes the text no date.
    if (!day || at != date.size())
        return {};
    return QDate(*year, *month, *day);
}

QDate typed_date(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    // The \2 demands the same separator twice: 1990-5-6 is taken, 1990-5/6 is not.
    static const QRegularExpression parts(QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})$"));
    const QString typed = text.trimmed();
    // Eight digits are settled here even when they name no real day: 19901301 gives an invalid
    // date.
    if (const QRegularExpressionMatch match = digits.match(typed); match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (const QRegularExpressionMatch match = parts.match(typed); match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
    return date_from_text(typed);
}

QString month_text(const QDate& date) { return QStringLiteral("%1年%2月").arg(date.year()).arg(date.month()); }

QString day_key(const QString& month_text, int day) { return month_text + QString::number(day) + QStringLiteral("日"); }

bool expired_on(const QString& expiry, const QDate& day) {
    // Cuts at the first 日 and puts it back, which drops a time after the date. An empty expiry
    // becomes a lone 日, which is no date, so it never expires.
    const QDate end = date_from_text(expiry.section(QStringLiteral("日"), 0, 0) + QStringLiteral("日"));
    return end.isValid() && day.isValid() && day >= end;
}

double clamp_date(double day_number) { return std::clamp(day_number, -657434.0, 2958465.0); }

double date_to_linear(double day_number) {
    if (day_number >= 0)
        return day_number;
    // −1.25 is 06:00 on 29 December 1899: whole is −1, the remainder −0.25, and the result −0.75
    // lies between that midnight (−1) and the next (0).
    const double whole = std::trunc(day_number);
    return whole - (day_number - whole);
}

int compare_dates(double a, double b) {
    const double x = date_to_linear(clamp_date(a)), y = date_to_linear(clamp_date(b));
    return x < y ? -1 : (x > y ? 1 : 0);
}

double day_number(const QDateTime& when) {
    static const QDate origin(1899, 12, 30);
    const double days = double(origin.daysTo(when.date()));
    const double fraction = when.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the origin the whole part is negative and the fraction still counts forward.
    return days >= 0 ? days + fraction : days - fraction;
}
