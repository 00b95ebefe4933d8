/*
 * Answers --version and --help itself and hands other command lines to program_init, whose result
 * becomes the exit code.
 */
#include "app/program.h"
#include "core/program_name.h"

#include <cstdio>
#include <cstring>

// --help and --version answer without a display.
int main(int argc, char** argv) {
    // The option counts only when it stands alone; followed by another argument, it goes on to
    // program_init like the rest.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("qelmar %s\n", qPrintable(kProgramVersion));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: qelmar [--store ACCOUNT STORE] | --help | --version\n"
                    "The front desk of %s: works with the store server (settings server/host, server/port in\n"
                    "~/.config/qelmar/qelmar.conf or $QELMAR_CONFIG; QELMAR_SERVER_HOST ... override them),\n"
                    "and offline on its local tables when the server cannot be reached.\n",
                    qPrintable(kProgramName));
        return 0;
    }
    return program_init(argc, argv);
}
