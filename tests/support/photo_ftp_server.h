#pragma once
// The photo server of the shop, played by a loopback FTP server in a temporary folder, with the front
// desk's photo settings pointed at it (account "photos", password "secret").
#include "support/python_server.h"

#include <QTemporaryDir>

class PhotoFtpServer {
public:
    bool start();
    // The path of a file in the server's photo folder.
    QString remote(const QString& name) const;
    QString root() const { return root_.path(); }

private:
    QTemporaryDir root_;
    PythonServer server_;
};
