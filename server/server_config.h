#pragma once
// The server's settings: listening address and port, and its storage.
#include "server/storage.h"

StorageConfig storage_config_from_settings();
QString listen_address();
quint16 listen_port();
