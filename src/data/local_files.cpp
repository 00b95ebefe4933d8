#include "data/local_files.h"

#include "core/file_names.h"
#include "core/program_folder.h"
#include "core/settings.h"
#include "data/local_table.h"
#include "protocol/table_definitions.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool ensure_private_folder(const QString& path) {
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path)
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The new file must open with the table password and name its table; otherwise start-up cannot
// work on it.
bool define_local_table(const TableDefinition& table, QString* failure) {
    const QString path = local_table_path(table.name);
    if (QFileInfo::exists(path))
        return true;
    LocalTable file;
    if (LocalTable::create(path, table.name, table.fields, table_password())
        && file.open(path, table_password()) && file.current_table_name() == table.name)
        return true;
    if (failure)
        *failure = QStringLiteral("无法建立本地表文件：") + path;
    return false;
}
} // namespace

QString data_folder() {
    return setting(QStringLiteral("data/folder"), qelmar_data_location(QStringLiteral("systemk")));
}

QString local_table_path(const QString& table_name) {
    if (!find_table(table_name))
        return {};
    return data_folder() + QLatin1Char('/') + table_name + QStringLiteral(".edb");
}

QString table_password() { return setting(QStringLiteral("data/table_password"), QStringLiteral("morvetasil")); }

QString member_photo_folder() { return data_folder() + QStringLiteral("/会员照片"); }

QString store_logo_path(const QString& account) {
    return is_plain_file_name(account) ? member_photo_folder() + u'/' + account + kStoreLogoSuffix : QString();
}

QString store_qr_path(const QString& account) {
    return is_plain_file_name(account) ? member_photo_folder() + u'/' + account + kStoreQrSuffix : QString();
}

bool ensure_data_folders() { return ensure_private_folder(data_folder()) && ensure_private_folder(member_photo_folder()); }

bool define_local_tables(QString* failure) {
    for (const TableDefinition& table : shop_tables())
        if (!define_local_table(table, failure))
            return false;
    return true;
}
