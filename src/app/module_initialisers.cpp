#include "app/module_initialisers.h"

#include "data/tcp_transport.h"
#include "sms/banned_words.h"

namespace {
int nothing_to_set_up() { return 0; }
// Qt Multimedia finds the cameras itself: there is no camera library to map.
int load_camera_library() { return 0; }
int init_tcp_module() {
    tcp_transport::init_module_variables_a();
    return 0;
}
} // namespace

const std::array<ModuleInitialiser, 8>& module_initialisers() {
    static const std::array<ModuleInitialiser, 8> initialisers{{
        {"init_member_edit_set_a", nothing_to_set_up}, // the member edit's first set: none to make here
        {"init_banned_words_module", init_banned_words_module},
        {"load_camera_library", load_camera_library},
        {"init_member_edit_set_b", nothing_to_set_up},
        {"init_camera_loader", nothing_to_set_up},
        {"init_module_variables_b", nothing_to_set_up},
        {"init_renewal_receipt_set", nothing_to_set_up},
        {"init_module_variables_a", init_tcp_module},
    }};
    return initialisers;
}

void run_module_initialisers() {
    for (const ModuleInitialiser& initialiser : module_initialisers())
        initialiser.run();
}
