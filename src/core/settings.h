#pragma once
// One settings file (~/.config/qelmar/qelmar.conf, or $QELMAR_CONFIG); every key can be overridden by
// an environment variable: "server/host" -> QELMAR_SERVER_HOST.
#include <QString>

QString setting(const QString& key, const QString& default_value = {});
int setting_int(const QString& key, int default_value);
