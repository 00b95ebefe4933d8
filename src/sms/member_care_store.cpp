#include "sms/member_care_store.h"

#include "core/date_text.h"
#include "data/local_rows.h"
#include "sales/member_list_store.h"

namespace {
const QStringList kBirthdayFields{member_columns::card_number, member_columns::card_kind,
                                  member_columns::name, member_columns::birthday, member_columns::mobile};
constexpr int kBirthdayCell = 3;
constexpr double kNumberTolerance = 0.0000001;

// The whole day number of a date; a date that is none lies before every day.
double linear_day(const QDate& date) {
    return date.isValid() ? date_to_linear(day_number(QDateTime(date, QTime(0, 0)))) : -1e9;
}

// The birthday of a year; 29 February is 28 February in a year without it.
QDate birthday_in(int year, int month, int day) {
    if (month == 2 && day == 29 && !QDate::isLeapYear(year))
        day = 28;
    return QDate(year, month, day);
}

// The listed rows of a page: the birthday cut after its "日" and the days added.
CareRows coming_birthdays(const CareRows& members, double interval, const QDate& today) {
    CareRows listed;
    for (QStringList member : members) {
        const std::optional<int> days = member_care::days_to_next_birthday(member[kBirthdayCell], today);
        if (!days || *days < 1 || *days > interval + kNumberTolerance)
            continue;
        const QString& birthday = member[kBirthdayCell];
        member[kBirthdayCell] = birthday.left(birthday.indexOf(u'日') + 1);
        member << QString::number(*days);
        listed << member;
    }
    return listed;
}
} // namespace

namespace member_care {

std::optional<int> days_to_next_birthday(const QString& birthday, const QDate& today) {
    // Only the month and day between "年" and the first "日" after it count.
    const qsizetype year_mark = birthday.indexOf(u'年');
    const qsizetype day_mark = birthday.indexOf(u'日', year_mark + 1);
    if (year_mark < 0 || day_mark < 0)
        return std::nullopt;
    const QStringList month_day = birthday.mid(year_mark + 1, day_mark - year_mark - 1).split(u'月');
    bool month_ok = false, day_ok = false;
    const int month = month_day.value(0).toInt(&month_ok);
    const int day = month_day.size() == 2 ? month_day[1].toInt(&day_ok) : 0;
    if (!month_ok || !day_ok || !QDate::isValid(2000, month, day))
        return std::nullopt;
    QDate next = birthday_in(today.year(), month, day);
    if (next <= today)
        next = birthday_in(today.year() + 1, month, day);
    return int(today.daysTo(next));
}

Result<void> list_birthdays(StoreSession& session, double interval, const QDate& today,
                            const std::function<void(const CareRows&)>& page) {
    const auto listed_page = [&](const CareRows& members) { page(coming_birthdays(members, interval, today)); };
    if (!session.offline)
        return member_lists::read_pages(session, command::birthday_page, kBirthdayFields, listed_page);
    const auto members =
        read_local_rows(table_names::members, kBirthdayFields,
                        store_filter(session, {{member_columns::state, QStringLiteral("正常")}}));
    if (!members)
        return std::unexpected(members.error());
    listed_page(*members);
    return {};
}

Result<void> list_unexpired_cards(StoreSession& session, const QDate& today,
                                  const std::function<void(const CareRows&)>& page) {
    const double today_number = linear_day(today);
    return member_lists::list(session, MemberList::maintenance, [&](const MemberRows& cards) {
        CareRows kept;
        for (const QStringList& card : cards)
            if (linear_day(date_from_text(card[kExpiryCell])) >= today_number)
                kept << card;
        page(kept);
    });
}

} // namespace member_care
