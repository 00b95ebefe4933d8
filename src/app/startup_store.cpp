#include "app/startup_store.h"

#include "data/local_files.h"
#include "data/local_table.h"
#include "protocol/table_definitions.h"

namespace {
const QString kNoStoreIdentity = QStringLiteral("本地门店账号文件中没有门店信息，请先设置门店账号。");
} // namespace

namespace startup {

Result<void> prepare_local_files() {
    QString why;
    if (ensure_data_folders() && define_local_tables(&why))
        return {};
    return failure(why.isEmpty() ? QStringLiteral("无法建立数据目录：") + data_folder() : why);
}

Result<void> read_store_identity(StoreSession& session) {
    LocalTable boss;
    if (!boss.open(local_table_path(table_names::boss), table_password()) || !boss.go_to(1))
        return failure(kNoStoreIdentity);
    session.account = boss.field(boss_columns::user_name);
    session.store = boss.field(boss_columns::store_name);
    return {};
}

Result<void> write_store_identity(const QString& account, const QString& store) {
    if (auto prepared = prepare_local_files(); !prepared)
        return prepared;
    LocalTable boss;
    if (!boss.open(local_table_path(table_names::boss), table_password()))
        return failure(boss.error_text());
    // 用户名 is field 1 and 门店名 field 5 of the record.
    const bool written = boss.go_to(1)
                             ? boss.modify({account, std::nullopt, std::nullopt, std::nullopt, store})
                             : boss.append({account, QString(), QString(), QString(), store});
    if (!written)
        return failure(boss.error_text());
    return {};
}

} // namespace startup
