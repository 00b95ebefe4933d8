// Every number field of every command of the catalogue against the real server: a value in junk form
// is refused by the server with the field's message and nothing changed, and the front desk refuses it
// the same before anything is sent or queued.
#include "core/number_text.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"

#include "support/store_test.h"
#include "wire_connection.h"

#include <gtest/gtest.h>

namespace {
const QStringList kJunk{" 5", "5 ", "1e3", "NaN", "inf", "１２", "0x10", "1,000", "", "1000000000000000"};

// A value the rule takes, so that the field under test is the one refused.
QString valid_value(const FieldRule& rule) {
    const QString least = number_to_text(std::max(rule.number.range.least, 0.0));
    switch (rule.kind) {
    case FieldKind::Number: return least;
    case FieldKind::Year: return least + QStringLiteral("年");
    case FieldKind::Items: return QStringLiteral("游泳:3&丨");
    case FieldKind::Balance:
    case FieldKind::Text: return QStringLiteral("1");
    }
    return {};
}

// The junk forms of a field of the rule: the number itself, or the count inside an item entry.
QStringList junk_values(const FieldRule& rule) {
    QStringList values;
    for (const QString& junk : kJunk) {
        if (rule.kind == FieldKind::Items)
            values << QStringLiteral("游泳:") + junk + QStringLiteral("&丨");
        else if (rule.kind == FieldKind::Year)
            values << junk + QStringLiteral("年");
        else if (!rule.may_be_empty || !junk.isEmpty())
            values << junk;
    }
    if (rule.kind == FieldKind::Items)
        values << QStringLiteral("游泳:-1&丨") << QStringLiteral(":3&丨") << QStringLiteral("游泳:3");
    return values;
}

class NumberFields : public StoreTest {
protected:
    QList<QList<QStringList>> every_shop_row() const {
        QList<QList<QStringList>> rows;
        for (const TableDefinition& table : shop_tables())
            rows << server.rows(table.name, table.fields);
        return rows;
    }
};
} // namespace

TEST_F(NumberFields, JunkInEveryNumberFieldIsRefusedOnBothRoadsWithNothingChanged) {
    ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
    const auto before = every_shop_row();
    WireConnection wire(server.port());
    int checked_fields = 0, request = 0;
    for (const CommandEntry& entry : command_catalogue()) {
        NamedFields valid;
        for (const QString& field : entry.fields)
            valid.insert(field, valid_value(field_rule(entry, field)));
        ASSERT_TRUE(checked_request_text(session(), entry.number, valid)) << entry.number;
        for (const QString& field : entry.fields) {
            const FieldRule rule = field_rule(entry, field);
            if (rule.kind == FieldKind::Text)
                continue;
            ++checked_fields;
            const QString refusal = rule.message.isEmpty() ? field + QStringLiteral("输入错误！") : rule.message;
            for (const QString& junk : junk_values(rule)) {
                SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\"").arg(entry.number).arg(field, junk).toStdString());
                NamedFields values = valid;
                values.insert(field, junk);
                const auto desk = checked_request_text(session(), entry.number, values);
                ASSERT_FALSE(desk);
                EXPECT_EQ(desk.error().message, refusal);
                // Straight onto the wire: the desk's word filter would stop "1,000" before the server.
                const auto reply = wire.exchange(make_request_packet(encode_request(entry, session().with_identity(values)),
                                                                     session().token,
                                                                     QByteArray::number(++request).rightJustified(16, '0')));
                EXPECT_FALSE(reply_ok(reply));
                EXPECT_EQ(reply_message(reply), refusal);
            }
        }
    }
    // Money, balances, points, counts, terms, discounts, items, years and the icon size of 60-odd fields.
    EXPECT_GT(checked_fields, 60);
    EXPECT_EQ(every_shop_row(), before);
}
