#pragma once
// Where the front desk keeps its local files, and the start-up routine that makes every local table
// file exist.
#include <QString>
#include <QStringList>

// Setting "data/folder"; by default ~/.local/share/qelmar/systemk.
QString data_folder();
// The file of a shop table ("<data folder>/<table>.edb"); empty for a name that is no shop table.
QString local_table_path(const QString& table_name);
// Setting "data/table_password".
QString table_password();
QString member_photo_folder();
// The store's receipt pictures in the member-photo folder, named as on the picture server: account +
// suffix; empty for an account that could leave the folder.
inline const QString kStoreLogoSuffix = QStringLiteral("logo.jpg");
inline const QString kStoreQrSuffix = QStringLiteral("erweima.jpg");
QString store_logo_path(const QString& account);
QString store_qr_path(const QString& account);
// Creates the data folder and the member-photo folder when missing, private to the user.
bool ensure_data_folders();
// Creates, empty and with the table password, the file of every shop table that has none; existing
// files are left as they are. False, with a text naming the file, when a file cannot be made or opened.
bool define_local_tables(QString* failure = nullptr);
