#pragma once
// What the system parameters window reads and sends: the receipt-stub switch and the icon size of
// the store (系统设置表).
#include <QString>
#include <QStringList>
#include <optional>

struct SystemParameters {
    bool receipt_stub = false;
    QString icon_size;
};

// The store's values: online from the server's display settings, offline from the local table.
// nullopt when they cannot be read.
std::optional<SystemParameters> read_system_parameters();
// The store's display settings on the server (command 225, on a connection of its own); nullopt when
// the request failed or the store has no settings row.
std::optional<SystemParameters> read_server_parameters();

// "是" with a stub, "否" without.
QString stub_text(bool receipt_stub);
// The writes of a save, in sending order: the stub switch, then the icon size.
QStringList system_parameter_requests(const SystemParameters& values);
// The icons' side in pixels; nullopt for a text that is no positive whole number (icons stay as they are).
std::optional<int> icon_side(const QString& icon_size);
