#pragma once
// The server's settings, read once at start (a restart reloads them).
#include "server/storage.h"

struct ServerSettings {
    StorageConfig storage;
    QString listen_address;
    quint16 port = 5668;
    int idle_timeout_ms = 120000;
    int frame_timeout_ms = 30000; // a frame is whole this long after its first byte, or its link closes
    int max_connections = 1024;   // open front-desk connections of the whole server
    int max_connections_per_address = 64; // of them, from one source address
    int first_frame_timeout_ms = 5000;    // a new connection's first frame is whole by then, or it closes
    qint64 max_incomplete_frame_bytes = 256 * 1024 * 1024; // bytes of frames not yet whole, all connections
    int workers = 0;         // database workers; 0 = the default for the driver
    int hash_threads = 2;    // threads that work out password hashes, none of them a worker
    qint64 session_seconds = 24 * 3600; // a session ends after this long without a request
    QString sms_quota_default; // 短信条数 of a store without its own row
    QString sms_price;         // 短信群发价格 of a store without its own price
};

const ServerSettings& server_settings();
// The number of database workers: the setting, or as many as cores (twice that on PostgreSQL, whose
// workers mostly wait on the database).
int worker_count(const ServerSettings& settings);
