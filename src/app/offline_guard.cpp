#include "app/offline_guard.h"

#include "app/messages.h"
#include "data/global_objects.h"

bool offline_guard(const QString& message) {
    if (!runtime().offline_mode)
        return true;
    show_message(message);
    return false;
}
