#include "core/ini_file.h"

#include "core/atomic_file.h"
#include "core/gbk_text.h"

#include <QFile>

namespace {
IniSection* find_section(QList<IniSection>& sections, const QString& name) {
    for (IniSection& section : sections)
        if (section.name == name)
            return &section;
    return nullptr;
}

const IniSection* find_section(const QList<IniSection>& sections, const QString& name) {
    return find_section(const_cast<QList<IniSection>&>(sections), name);
}
} // namespace

QList<IniSection> read_ini_file(const QString& path) {
    QFile file(path);
    QList<IniSection> sections;
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    const QString text = from_gbk(file.readAll());
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !sections.isEmpty())
            sections.last().entries.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return sections;
}

bool write_ini_file(const QString& path, const QList<IniSection>& sections) {
    QString text;
    for (const IniSection& section : sections) {
        text += QStringLiteral("[") + section.name + QStringLiteral("]\r\n");
        for (const auto& [key, value] : section.entries)
            text += key + QStringLiteral("=") + value + QStringLiteral("\r\n");
    }
    return write_file_atomically(path, to_gbk(text));
}

QStringList list_ini_section_keys(const QString& path, const QString& section) {
    QStringList keys;
    const QList<IniSection> sections = read_ini_file(path);
    if (const IniSection* found = find_section(sections, section))
        for (const auto& entry : found->entries)
            keys << entry.first;
    return keys;
}

QString ini_value(const QString& path, const QString& section, const QString& key, const QString& fallback) {
    const QList<IniSection> sections = read_ini_file(path);
    if (const IniSection* found = find_section(sections, section))
        for (const auto& [name, value] : found->entries)
            if (name == key)
                return value;
    return fallback;
}

bool set_ini_value(const QString& path, const QString& section, const QString& key, const QString& value) {
    QList<IniSection> sections = read_ini_file(path);
    IniSection* found = find_section(sections, section);
    if (!found) {
        sections.append({section, {}});
        found = &sections.last();
    }
    for (auto& entry : found->entries)
        if (entry.first == key) {
            entry.second = value;
            return write_ini_file(path, sections);
        }
    found->entries.append({key, value});
    return write_ini_file(path, sections);
}

bool delete_ini_sections(const QString& path, const QStringList& names) {
    if (!QFile::exists(path))
        return true;
    QList<IniSection> sections = read_ini_file(path);
    sections.removeIf([&](const IniSection& section) { return names.contains(section.name); });
    return write_ini_file(path, sections);
}
