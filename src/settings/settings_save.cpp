#include "settings/settings_save.h"

#include "app/messages.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/request_filter.h"
#include "data/server_link.h"
#include "data/table_definitions.h"

#include <algorithm>

namespace {
const QString kQueueWriteFailed = QStringLiteral("断网记录保存失败！");
const QString kLocalWriteFailed = QStringLiteral("本地数据保存失败！");

QStringList new_record(const QStringList& fields, const FieldTexts& texts) {
    QStringList record(fields.size());
    for (const auto& [field, text] : texts)
        record[fields.indexOf(field)] = text;
    record[fields.indexOf(kAccountField)] = runtime().store_account;
    record[fields.indexOf(kStoreField)] = runtime().store_name;
    return record;
}

// One write for all the texts, so the record never holds half of them.
bool modify_record(LocalTable& table, const FieldTexts& texts) {
    const QStringList fields = table.field_names();
    QList<std::optional<QString>> values(fields.size());
    for (const auto& [field, text] : texts)
        values[fields.indexOf(field)] = text;
    return table.modify(values);
}
} // namespace

bool write_store_record(const QString& table_name, const FieldTexts& texts) {
    LocalTable table;
    if (!table.open(local_table_path(table_name), table_password())) {
        show_message(table.error_text());
        return false;
    }
    const bool written = find_store_record(table, runtime().store_account, runtime().store_name) > 0
        ? modify_record(table, texts)
        : table.append(new_record(table.field_names(), texts));
    if (!written)
        show_message(kLocalWriteFailed);
    return written;
}

void report_refused_save(const QStringList& request_texts) {
    const bool banned = std::any_of(request_texts.cbegin(), request_texts.cend(),
                                    [](const QString& text) { return !find_blocked_word(text).isEmpty(); });
    if (banned)
        return; // the keyword filter has shown the word
    if (runtime().offline_mode)
        show_message(kQueueWriteFailed);
    else if (last_reply_message() != kConnectFailedMessage)
        show_message(last_reply_message());
}
