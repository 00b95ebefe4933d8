#include "settings/settings_save.h"

#include "app/messages.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/table_definitions.h"

namespace {
const QString kLocalWriteFailed = QStringLiteral("本地数据保存失败！");

// One write for all the texts, so the record never holds half of them.
bool modify_record(LocalTable& table, const FieldTexts& texts) {
    const QStringList fields = table.field_names();
    QList<std::optional<QString>> values(fields.size());
    for (const auto& [field, text] : texts)
        values[fields.indexOf(field)] = text;
    return table.modify(values);
}

enum class StoreRecords { first, every };

bool write_texts(const QString& table_name, const FieldTexts& texts, StoreRecords which) {
    LocalTable table;
    if (!open_local_table(table, table_name))
        return false;
    bool found = false, written = true;
    for (bool more = table.go_to(1); more && written; more = table.skip()) {
        if (!is_store_record(table))
            continue;
        found = true;
        written = modify_record(table, texts);
        if (which == StoreRecords::first)
            break;
    }
    if (!found)
        written = table.append(new_store_record(table_name, texts));
    if (!written)
        show_message(kLocalWriteFailed);
    return written;
}
} // namespace

QStringList new_store_record(const QString& table_name, const FieldTexts& texts) {
    const QStringList& fields = find_table(table_name)->fields;
    QStringList record(fields.size());
    for (const auto& [field, text] : texts)
        record[fields.indexOf(field)] = text;
    record[fields.indexOf(kAccountField)] = runtime().store_account;
    record[fields.indexOf(kStoreField)] = runtime().store_name;
    return record;
}

bool write_store_record(const QString& table_name, const FieldTexts& texts) {
    return write_texts(table_name, texts, StoreRecords::first);
}

bool write_store_records(const QString& table_name, const FieldTexts& texts) {
    return write_texts(table_name, texts, StoreRecords::every);
}
