#pragma once
// The program's name as the operator sees it: window titles, the desktop launcher.
#include <QString>

inline const QString kProgramName = QStringLiteral("Qelmar管理系统");
