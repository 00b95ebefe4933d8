/*
 * Runs the FTP script over a temporary folder and points the desk's settings at the port it
 * reports.
 */
#include "support/photo_ftp_server.h"

#include <QDir>

bool PhotoFtpServer::start() {
    if (!root_.isValid() || !QDir(root_.path()).mkpath(QStringLiteral("upload/kehuziliao")))
        return false;
    if (!server_.start(QStringLiteral("loopback_ftp_server.py"), {root_.path(), "photos", "secret"}))
        return false;
    // Set only once the server runs, since the port is known only then; a failed start leaves
    // these variables untouched.
    qputenv("QELMAR_PHOTO_FTP_URL", QStringLiteral("ftp://127.0.0.1:%1/").arg(server_.port()).toUtf8());
    qputenv("QELMAR_PHOTO_FTP_USER", "photos");
    qputenv("QELMAR_PHOTO_FTP_PASSWORD", "secret");
    qputenv("QELMAR_PHOTO_FTP_CONNECT_TIMEOUT_MS", "3000");
    qputenv("QELMAR_PHOTO_FTP_TIMEOUT_MS", "10000");
    return true;
}

QString PhotoFtpServer::remote(const QString& name) const {
    return root_.filePath(QStringLiteral("upload/kehuziliao/") + name);
}
