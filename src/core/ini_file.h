#pragma once
// The small INI files of the program folder (the sale file "项目.ini"): GBK text, CR LF line ends,
// "[section]" heads and "key=value" lines, kept in the order they were written.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct IniSection {
    QString name;
    QList<QPair<QString, QString>> entries;
};

// The sections of the file; none when it is missing.
QList<IniSection> read_ini_file(const QString& path);
// Replaces the file (atomically); false when it could not be written.
bool write_ini_file(const QString& path, const QList<IniSection>& sections);

// The keys of a section in file order; none when the file or the section is missing.
QStringList list_ini_section_keys(const QString& path, const QString& section);
// A key's value, or `fallback` when the file, the section or the key is missing.
QString ini_value(const QString& path, const QString& section, const QString& key,
                  const QString& fallback = QString());
// Sets (or adds) a key in its section (added at the end when missing).
bool set_ini_value(const QString& path, const QString& section, const QString& key, const QString& value);
// Drops the named sections; a missing file stays missing.
bool delete_ini_sections(const QString& path, const QStringList& sections);
