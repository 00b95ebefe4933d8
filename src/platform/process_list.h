#pragma once
// The running processes, as the single-instance check needs them.
#include <QString>

// How many running processes run the executable file of that name (this one included).
int count_processes_named(const QString& executable_name);
