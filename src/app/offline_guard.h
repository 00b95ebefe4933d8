#pragma once
// Handlers that need the server refuse in offline mode.
#include <QString>

struct StoreSession;

inline const QString kOfflineOperationRefused = QStringLiteral("断网情况下不支持此操作！");
inline const QString kOfflineFeatureRefused = QStringLiteral("断网情况下不支持此功能！");

// True when the session is online; offline it shows the message and the handler stops.
bool offline_guard(const StoreSession& session, const QString& message);
