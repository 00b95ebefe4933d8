#pragma once
// Steps shared by the saves of the settings windows.
#include "data/server_link.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

using FieldTexts = QList<QPair<QString, QString>>; // field name, new text

// A record of a shop table in field order: the texts, this store's account and name, the rest empty.
QStringList new_store_record(const QString& table_name, const FieldTexts& texts);

// Writes the texts into the store's first record of a local table file, appending the record when the
// store has none yet. False, after telling the operator, when the file cannot be opened or written.
bool write_store_record(const QString& table_name, const FieldTexts& texts);
// The same for every record of the store.
bool write_store_records(const QString& table_name, const FieldTexts& texts);

