#pragma once
// The program's name as the operator sees it (window titles, the desktop launcher) and its version.
#include <QString>

inline const QString kProgramName = QStringLiteral("Qelmar管理系统");
inline const QString kProgramVersion = QStringLiteral("1.0.0");
