#include "sms/reminder_schedule.h"

#include "app/messages.h"
#include "data/store_session.h"
#include "sms/reminder_store.h"

#include <QTimer>

void run_member_reminders(StoreSession& session) {
    if (session.offline)
        return;
    const auto sent = reminders::send(session);
    if (!sent)
        show_failure(sent.error());
}

void start_member_reminders(StoreSession& session, QObject* owner) {
    run_member_reminders(session);
    auto* timer = new QTimer(owner);
    timer->setInterval(kReminderIntervalMs);
    QObject::connect(timer, &QTimer::timeout, owner, [&session] { run_member_reminders(session); });
    timer->start();
}
