#pragma once
// Steps shared by the saves of the settings windows.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

using FieldTexts = QList<QPair<QString, QString>>; // field name, new text

// Writes the texts into the store's record of a local table file, appending the record when the store
// has none yet. False, after telling the operator, when the file cannot be opened or written.
bool write_store_record(const QString& table_name, const FieldTexts& texts);

// Tells the operator why the writes of a save were not applied, unless the request layer already did
// (a banned word, a lost connection).
void report_refused_save(const QStringList& request_texts);
