#pragma once
// The store's receipt pictures (logo and payment QR code), fetched from the picture server into the
// member-photo folder after login.
#include <QString>

class QThread;

// The address of a file of the picture server's folder (setting photo/http_base); the name as it is.
QString picture_server_url(const QString& file_name);

// With both markers empty the local pictures are deleted and no thread starts; otherwise one thread
// fetches the marked pictures (logo first). The thread deletes itself when done; nullptr when none
// started.
QThread* refresh_store_pictures(const QString& account, bool has_logo, bool has_qr);
