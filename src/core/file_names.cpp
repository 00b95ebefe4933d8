/*
 * Builds a member photo's local and remote names from the same three parts. The remote name is
 * made only when the local one is acceptable, so the two exist or are empty together.
 */
#include "core/file_names.h"

#include "core/byte_buffers.h"
#include "core/gbk_text.h"

bool is_plain_file_name(const QString& name) {
    // ".." is refused anywhere, so "a..b" fails too.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString member_photo_name(const QString& account, const QString& store, const QString& card_number) {
    const QString stem = account + store + card_number;
    const QString name = stem + QStringLiteral(".jpg");
    // The full name is checked, not the stem: a card number ending in "." would give "..jpg" and
    // is refused.
    return !stem.isEmpty() && is_plain_file_name(name) ? name : QString();
}

QString member_photo_remote_name(const QString& account, const QString& store, const QString& card_number) {
    if (member_photo_name(account, store, card_number).isEmpty())
        return {};
    QString name = base64_encode(to_gbk(account + store + card_number));
    name.replace(QLatin1Char('+'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + QStringLiteral(".jpg");
}
