#pragma once
// The photo server: plain FTP into its picture folder "/upload/kehuziliao", over libcurl.
// Server, account and password are settings "photo/ftp_url" (ftp://host:port/), "photo/ftp_user" and
// "photo/ftp_password"; timeouts "photo/ftp_connect_timeout_ms" (10000) and "photo/ftp_timeout_ms"
// (30000). Blocking, no widgets: callable from any thread.
#include "core/file_names.h"

#include <QByteArray>
#include <QString>

struct FtpResult {
    bool ok = false;
    QString error;  // empty when ok
};

FtpResult ftp_upload_bytes(const QByteArray& bytes, const QString& remote_name);
FtpResult ftp_upload_file(const QString& local_path, const QString& remote_name);
FtpResult ftp_delete_file(const QString& remote_name);
