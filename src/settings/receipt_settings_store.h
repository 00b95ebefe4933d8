#pragma once
// The store's receipt settings: the paper width (备用3 of 系统设置表), the logo and QR entries. The
// server holds them; the local settings rows keep a copy for the print layout.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

namespace receipt_settings {

// The paper width text of the store's local settings record; empty when there is none.
QString paper_width(const QString& account, const QString& store);

// On the server the store's settings get no logo and the given width (clear_receipt_logo); then every local
// settings row of the store does (a store without one gets one, so the print layout finds the width).
Result<void> clear_logo(StoreSession& session, const QString& paper_width);
// The width likewise (set_paper_width).
Result<void> set_paper_width(StoreSession& session, const QString& paper_width);

} // namespace receipt_settings
