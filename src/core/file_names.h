#pragma once
// Names that become file names, locally or on the photo server.
#include <QString>

// One plain file name: not empty, no "/", "\", "..", nor control characters.
bool is_plain_file_name(const QString& name);

// A member photo's file name: account + store + card number + ".jpg"; empty when it would hold a path
// separator, "..", or a control character.
QString member_photo_name(const QString& account, const QString& store, const QString& card_number);
// The photo's name on the photo server: the Base64 text of the GBK bytes of account + store + card number,
// in the file-name-safe alphabet ("-" and "_" for "+" and "/"), + ".jpg"; empty when the local name is.
QString member_photo_remote_name(const QString& account, const QString& store, const QString& card_number);
