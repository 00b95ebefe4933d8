#pragma once
// The QApplication of a test executable (offscreen), made once on first use.
#include <QApplication>

inline QApplication& test_application() {
    static int argc = 1;
    static char name[] = "qelmar-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        app = new QApplication(argc, argv);
    return *app;
}
