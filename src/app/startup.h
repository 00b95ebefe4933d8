#pragma once
// What the main window does when it is created: one copy only, online or offline, the data folder
// and local table files, the store identity, the operator login, the store's display settings, and
// the replay of what was done offline.
#include <QString>
#include <functional>

class MainWindow;

struct StartupSteps {
    // Opens the login window modally; true when an operator logged in.
    std::function<bool()> log_in;
    // The notice shown when start-up goes offline.
    std::function<void()> show_offline_notice;
};

enum class StartupResult { Running, EndProgram };

// The front desk's executable; a second running copy of it refuses to start.
inline const QString kProgramExecutable = QStringLiteral("qelmar");
inline const QString kAlreadyRunning = QStringLiteral("请不要重复打开软件！");

// Fills the main window's session: its store, online or offline, the operator and the display settings.
StartupResult startup_main_window(MainWindow& window, const StartupSteps& steps);
