#include "server/server_config.h"

#include "core/settings.h"

#include <QDir>
#include <QStandardPaths>

StorageConfig storage_config_from_settings() {
    StorageConfig config;
    config.driver = setting(QStringLiteral("server/driver"), QStringLiteral("QSQLITE"));
    if (config.driver == QStringLiteral("QPSQL")) {
        config.database = setting(QStringLiteral("server/pg_database"), QStringLiteral("qelmar"));
        config.host = setting(QStringLiteral("server/pg_host"), QStringLiteral("127.0.0.1"));
        config.port = setting_int(QStringLiteral("server/pg_port"), 5432);
        config.user = setting(QStringLiteral("server/pg_user"));
        config.password = setting(QStringLiteral("server/pg_password"));
        return config;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/qelmar/server");
    config.database = setting(QStringLiteral("server/database"), folder + QStringLiteral("/qelmar-server.sqlite"));
    return config;
}

QString listen_address() { return setting(QStringLiteral("server/listen"), QStringLiteral("127.0.0.1")); }
quint16 listen_port() { return quint16(setting_int(QStringLiteral("server/port"), 5668)); }
