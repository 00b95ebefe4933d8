#include "server/server_config.h"

#include "core/program_folder.h"
#include "core/settings.h"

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
    config.database = setting(QStringLiteral("server/database"),
                              qelmar_data_location(QStringLiteral("server")) + QStringLiteral("/qelmar-server.sqlite"));
    return config;
}

QString listen_address() { return setting(QStringLiteral("server/listen"), QStringLiteral("127.0.0.1")); }
quint16 listen_port() { return quint16(setting_int(QStringLiteral("server/port"), 5668)); }
