#pragma once
// The store's display parameters (系统设置表): the receipt-stub switch and the size of the main
// window's icons. Kept on the server and mirrored into the local table for offline mode.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <optional>

struct SystemParameters {
    bool receipt_stub = false;
    QString icon_size;
};

namespace system_parameters {

// The values the window opens with. Online the store's record (settings_record); a store whose record
// gives neither value gets one made (create_settings_record). Either way the local copy then holds the
// store's record, a new one "否" and "110"; offline that local record. An empty icon size shows as "110".
Result<SystemParameters> load(StoreSession& session);
// The store's local settings record, appended with "否" and "110" when it has none.
Result<void> make_local_record(const StoreSession& session);
// The store's display settings on the server (display_settings); nullopt
// when the store has no settings row there.
Result<std::optional<SystemParameters>> from_server(StoreSession& session);

// The stub switch, the icon size and the log line in one operation, then the local mirror. The server
// is reached first even offline: without it nothing is saved.
Result<void> save(StoreSession& session, const SystemParameters& values);

// "是" with a stub, "否" without.
QString stub_text(bool receipt_stub);
// The icons' side in pixels; nullopt for a text that is no positive whole number (icons stay as they are).
std::optional<int> icon_side(const QString& icon_size);

} // namespace system_parameters
