#pragma once
// Slow work (a transfer bounded by its own timeouts) on a thread of its own while the windows keep
// painting.
#include <functional>

class QObject;

// Returns when the work is done.
void run_off_gui_thread(std::function<void()> work);

// Returns at once; `done` runs on the GUI thread once the work is done, unless `context` is gone by then.
void start_off_gui_thread(std::function<void()> work, QObject* context, std::function<void()> done);
