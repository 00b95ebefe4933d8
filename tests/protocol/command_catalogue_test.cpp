/*
 * Checks the command catalogue from three sides: its own consistency, the way requests are encoded
 * and decoded with it, and its agreement with docs/protocol.md. The catalogue itself is the source
 * of the expected values, so a new command is covered as soon as it has an entry. A request is a
 * row of values in braces, the command number first, and field names exist only in the catalogue.
 * The order of an entry's fields is therefore part of the protocol. The document test renders the
 * catalogue as a table and compares it character by character with the text between two markers.
 */
#include "protocol/command_catalogue.h"
#include "protocol/table_definitions.h"

#include "support/file_helpers.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
// Has no default branch, so a compiler that warns about unhandled enumerators can point here when
// a kind is added. A value outside the four gives an empty text.
QString kind_text(CommandKind kind) {
    switch (kind) {
    case CommandKind::BeforeLogin: return QStringLiteral("before login");
    case CommandKind::Query: return QStringLiteral("query");
    case CommandKind::Write: return QStringLiteral("write");
    case CommandKind::PrivilegedWrite: return QStringLiteral("privileged write");
    }
    return {};
}

// The command list of docs/protocol.md, as the catalogue gives it.
QString catalogue_table() {
    QString text = QStringLiteral("| command | name | kind | fields in wire order |\n|---|---|---|---|\n");
    // The number fills %1 first, then the other three texts are put in together in one step, so a
    // percent sign inside a name or field would not be taken for a place marker.
    for (const CommandEntry& entry : command_catalogue())
        text += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                    .arg(entry.number)
                    .arg(entry.name, (entry.pages() ? QStringLiteral("paged ") : QString()) + kind_text(entry.kind),
                         entry.fields.join(QStringLiteral(", ")));
    return text;
}

// This marker includes its line break and the end marker has none before it. The text between them
// then runs from the header row to the last row's break, just as catalogue_table() builds it.
const QString kBegin = QStringLiteral("<!-- command catalogue -->\n");
const QString kEnd = QStringLiteral("<!-- end of command catalogue -->");
} // namespace

TEST(CommandCatalogue, EntriesAreWellFormed) {
    QSet<int> numbers;
    QSet<QString> names;
    for (const CommandEntry& entry : command_catalogue()) {
        EXPECT_FALSE(numbers.contains(entry.number)) << entry.number;
        EXPECT_FALSE(names.contains(entry.name)) << entry.number;
        numbers << entry.number;
        names << entry.name;
        // Every command starts with the identity fields, which the server checks against the session.
        ASSERT_GE(entry.fields.size(), 2) << entry.number;
        EXPECT_EQ(entry.fields.mid(0, 2), (QStringList{kAccountField, kStoreField})) << entry.number;
        // Only the identity fields may repeat: any other repeat would make two places one value.
        QSet<QString> seen;
        for (const QString& field : entry.fields) {
            if (field != kAccountField && field != kStoreField)
                EXPECT_FALSE(seen.contains(field)) << entry.number << " repeats " << field.toStdString();
            seen << field;
        }
    }
}

// Values are kept by field name, so an identity field that stands twice in the wire order is sent
// twice with one value. Each value is the field's name plus 值, which makes two swapped fields show
// up.
TEST(CommandCatalogue, EveryEntryRoundTripsByName) {
    for (const CommandEntry& entry : command_catalogue()) {
        NamedFields values;
        for (const QString& field : entry.fields)
            values.insert(field, field + QStringLiteral("值"));
        const auto decoded = decode_request(encode_request(entry, values));
        ASSERT_TRUE(decoded) << entry.number;
        // Compares addresses: decoding has to return the catalogue's own entry and not a copy. The
        // loop variable must stay a reference for this to hold.
        EXPECT_EQ(decoded->entry, &entry);
        EXPECT_EQ(decoded->fields, values) << entry.number;
    }
}

TEST(CommandCatalogue, DecodeRefusesWithTheShownText) {
    // From top to bottom: a missing opening brace, a command that is no number, a number not in
    // the catalogue, three fields where command 4 takes four, and a repeated store that differs
    // from the first.
    const struct {
        QString text;
        QString refusal;
    } cases[] = {
        {QStringLiteral("4}{a}{s}{a}{s}"), kMalformedRequestMessage},
        {QStringLiteral("{x}{a}{s}{a}{s}"), kMalformedRequestMessage},
        {QStringLiteral("{9999}{a}{s}{a}{s}"), QStringLiteral("未知指令 9999")},
        {QStringLiteral("{4}{a}{s}{a}"), QStringLiteral("指令 4 的字段数不对")},
        {QStringLiteral("{4}{a}{s}{a}{别店}"), kWrongStoreMessage},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_request(c.text);
        ASSERT_FALSE(decoded) << c.text.toStdString();
        EXPECT_EQ(decoded.error(), c.refusal) << c.text.toStdString();
    }
    // A value holding the field separator shifts the fields, so the count no longer fits.
    EXPECT_FALSE(decode_request(encode_request(catalogue_entry(command::card_number_taken),
                                               {{QStringLiteral("卡号"), QStringLiteral("1}{2")}})));
}

TEST(CommandCatalogue, ProtocolDocumentListsIt) {
    // The source folder is compiled in as a string literal, so the test finds the document from
    // any working folder.
    const QString doc = QString::fromUtf8(file_bytes(QStringLiteral(QELMAR_SOURCE_DIR "/docs/protocol.md")));
    const qsizetype begin = doc.indexOf(kBegin);
    const qsizetype end = doc.indexOf(kEnd);
    ASSERT_GE(begin, 0) << "docs/protocol.md lacks the marker " << kBegin.toStdString();
    // indexOf gives -1 for a missing marker. As begin is at least 0 here, this one check covers
    // both a missing end marker and one that stands before the beginning.
    ASSERT_GT(end, begin);
    const QString listed = doc.mid(begin + kBegin.size(), end - begin - kBegin.size());
    EXPECT_EQ(listed, catalogue_table()) << "docs/protocol.md should list, between its markers:\n"
                                         << catalogue_table().toStdString();
}
