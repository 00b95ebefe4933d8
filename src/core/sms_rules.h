#pragma once
// The rules of text messages that the front desk checks early and the store server enforces: the
// sending hours, what makes a mobile number and which signatures count as entered.
#include <QString>
#include <QStringList>

// Marketing messages go out from 9:00 to 15:59 on the store server's clock.
constexpr int kFirstSendingHour = 9;
constexpr int kLastSendingHour = 15;
bool within_sending_hours(int hour);

inline const QString kOutOfHoursMessage =
    QStringLiteral("因营销短信需运营商审核，故短信发送时间为早9点至晚6点！目前超时无法发送！");

// The number with surrounding blanks trimmed when that is 11 digits; empty otherwise.
QString mobile_number(const QString& text);
// Numbers travel separated by single spaces (a comma never passes the request filter).
QString join_mobile_numbers(const QStringList& numbers);
QStringList split_mobile_numbers(const QString& text);

// The sample signatures ("XX休闲会员", the settings window's example "xx休闲会所") count as not
// entered, whatever the case of their ASCII letters; so does an empty one.
bool signature_entered(const QString& signature);
