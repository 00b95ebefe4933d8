/*
 * Lets an online session through; an offline one gets the caller's message instead.
 */
#include "app/offline_guard.h"

#include "app/messages.h"
#include "data/store_session.h"

bool offline_guard(const StoreSession& session, const QString& message) {
    if (!session.offline)
        return true;
    show_message(message);
    return false;
}
