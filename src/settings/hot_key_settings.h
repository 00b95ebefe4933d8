#pragma once
// What the hot-key settings window shows and sends: the service items offered for F1 to F8 and the
// store's hot-key row (快捷键表).
#include "data/record_set.h"

#include <QString>
#include <QStringList>

constexpr int kHotKeyListCount = 8;

// The item name, one blank, the discounted price (price × discount ÷ 10) and "￥".
QString hot_key_list_entry(const QString& name, const QString& price, const QString& discount);
// The entries of the service items of a command-134 reply, in reply order; rows without a name
// ("" or "NULL") are left out.
QStringList hot_key_list_entries(const RecordSet& items);

QString service_items_request();
QString hot_key_row_request();
QString hot_key_row_exists_request();
QString create_hot_key_row_request();
// The eight list texts, F1 first.
QString save_hot_keys_request(const QStringList& texts);
