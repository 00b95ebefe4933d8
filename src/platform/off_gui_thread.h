#pragma once
// Runs slow work (a transfer bounded by its own timeouts) on a thread of its own while the windows keep
// painting, and returns when it is done.
#include <functional>

void run_off_gui_thread(std::function<void()> work);
