#include "app/program.h"

#include <QApplication>

int program_init(int argc, char** argv) {
    QApplication application(argc, argv);
    return 0;
}
