/*
 * Turns the key-value settings into one ServerSettings object, filling in a default for an absent
 * key and holding many of the numbers within bounds before other code sees them. The database part
 * comes from storage_config_from_settings, and server_settings hands out the single object built
 * at its first call. worker_count then works out the size of the pool when the setting leaves it
 * open.
 */
#include "server/server_config.h"

#include "core/program_folder.h"
#include "core/settings.h"

#include <QThread>
#include <algorithm>

namespace {
StorageConfig storage_config_from_settings() {
    StorageConfig config;
    config.driver = setting(QStringLiteral("server/driver"), QStringLiteral("QSQLITE"));
    // Any driver other than QPSQL falls through to the file settings below. On this branch
    // sync_full stays as StorageConfig sets it.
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
    config.sync_full = setting(QStringLiteral("server/durability"), QStringLiteral("process")) == QStringLiteral("power");
    return config;
}

ServerSettings read_settings() {
    ServerSettings settings;
    settings.storage = storage_config_from_settings();
    settings.listen_address = setting(QStringLiteral("server/listen"), QStringLiteral("127.0.0.1"));
    settings.port = quint16(setting_int(QStringLiteral("server/port"), 5668));
    settings.idle_timeout_ms = setting_int(QStringLiteral("server/idle_timeout_ms"), 120000);
    settings.frame_timeout_ms = std::max(1, setting_int(QStringLiteral("server/frame_timeout_ms"), 30000));
    settings.max_connections = std::max(1, setting_int(QStringLiteral("server/max_connections"), 1024));
    // The upper bound is the total just read, so this has to follow max_connections: a total of 32
    // with no setting here turns 64 into 32.
    settings.max_connections_per_address =
        std::clamp(setting_int(QStringLiteral("server/max_connections_per_address"), 64), 1, settings.max_connections);
    settings.first_frame_timeout_ms = std::max(1, setting_int(QStringLiteral("server/first_frame_timeout_ms"), 5000));
    // Widened to qint64 before the multiplication: 4096 MiB are 4294967296 bytes, more than an int
    // holds.
    settings.max_incomplete_frame_bytes =
        qint64(std::max(1, setting_int(QStringLiteral("server/max_incomplete_frames_mib"), 256))) * 1024 * 1024;
    settings.workers = std::clamp(setting_int(QStringLiteral("server/workers"), 0), 0, 256);
    // Without a setting, a quarter of the cores but at least 2: 16 cores give 4 threads, 4 cores
    // give 2.
    settings.hash_threads = std::clamp(
        setting_int(QStringLiteral("server/hash_threads"), std::max(2, QThread::idealThreadCount() / 4)), 1, 64);
    // Seconds, when set, stand for the hours (a test's short lifetime).
    settings.session_seconds = std::max<qint64>(
        1, setting_int(QStringLiteral("server/session_seconds"),
                       setting_int(QStringLiteral("server/session_hours"), 24) * 3600));
    settings.sms_quota_default = setting(QStringLiteral("server/sms_quota_default"), QStringLiteral("0"));
    settings.sms_price = setting(QStringLiteral("server/sms_price"), QStringLiteral("5"));
    return settings;
}
} // namespace

const ServerSettings& server_settings() {
    // A function-local static is initialised once even when several threads arrive together.
    static const ServerSettings settings = read_settings();
    return settings;
}

int worker_count(const ServerSettings& settings) {
    if (settings.workers > 0)
        return settings.workers;
    // One core counts as two, so the smallest default is 2 workers on SQLite and 4 on PostgreSQL.
    const int cores = std::max(2, QThread::idealThreadCount());
    return settings.storage.driver == QStringLiteral("QPSQL") ? 2 * cores : cores;
}
