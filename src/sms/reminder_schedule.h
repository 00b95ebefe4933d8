#pragma once
// When the birthday and expiry reminders go out: right after an online login and every hour while the
// front desk is online.
#include <QObject>

struct StoreSession;

inline constexpr int kReminderIntervalMs = 60 * 60 * 1000;

// One run now; tells the operator only that the server could not be reached.
void run_member_reminders(StoreSession& session);
// One run now and one every hour, as long as `owner` lives.
void start_member_reminders(StoreSession& session, QObject* owner);
