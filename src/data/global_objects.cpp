#include "data/global_objects.h"

#include <memory>

namespace {
struct GlobalObjects {
    ServerClient client;
    RecordSet record_set;
    StoreSession session;
};
std::unique_ptr<GlobalObjects> globals;

GlobalObjects& live_globals() {
    if (!globals)
        init_global_variables();
    return *globals;
}
} // namespace

void init_global_variables() {
    if (!globals)
        globals = std::make_unique<GlobalObjects>();
}

void free_global_variables() { globals.reset(); }

ServerClient& server_client() { return live_globals().client; }
RecordSet& record_set_object() { return live_globals().record_set; }
StoreSession& program_session() { return live_globals().session; }
