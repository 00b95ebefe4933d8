#pragma once
// Where the front desk keeps its local files, and the start-up routine that makes every local table
// file exist.
#include <QString>
#include <QStringList>

class LocalTable;

// Setting "data/folder"; by default ~/.local/share/qelmar/systemk.
QString data_folder();
// The file of a shop table ("<data folder>/<table>.edb"); empty for a name that is no shop table.
QString local_table_path(const QString& table_name);
// Setting "data/table_password".
QString table_password();
// Opens the file of a shop table with the table password; false, after showing why, when it cannot.
bool open_local_table(LocalTable& table, const QString& table_name);
// Appends a record (values in field order) to the file of a shop table; false, after showing why,
// when the file cannot be opened or written.
bool append_local_record(const QString& table_name, const QStringList& record);
QString member_photo_folder();
// Creates the data folder and the member-photo folder when missing, private to the user.
bool ensure_data_folders();
// Creates, empty and with the table password, the file of every shop table that has none; existing
// files are left as they are. False, with a text naming the file, when a file cannot be made or opened.
bool define_local_tables(QString* failure = nullptr);
