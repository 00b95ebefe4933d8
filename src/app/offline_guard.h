#pragma once
// Handlers that need the server refuse in offline mode.
#include <QString>

inline const QString kOfflineOperationRefused = QStringLiteral("断网情况下不支持此操作！");

// True when online; offline it shows the message and the handler stops.
bool offline_guard(const QString& message);
