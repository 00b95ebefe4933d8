#pragma once
// The QApplication of a window test on the offscreen platform with two screens, made once before
// anything else of Qt's GUI (the platform is chosen when the application is made): the primary one of
// 1280 × 800, where windows open, and one of 1024 × 768 beside it, the smallest a shop's desk has.
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSize>
#include <QTemporaryDir>

inline constexpr QSize kScreen1280(1280, 800);
inline constexpr QSize kScreen1024(1024, 768);

inline QApplication& screen_1280_application() {
    static QTemporaryDir dir;
    static QApplication* app = [] {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                                       {"name": "small", "x": %1, "y": 0, "width": %3, "height": %4,
                                        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                           .arg(kScreen1280.width())
                           .arg(kScreen1280.height())
                           .arg(kScreen1024.width())
                           .arg(kScreen1024.height())
                           .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); // as the program runs
        static int argc = 1;
        static char name[] = "qelmar-test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}
