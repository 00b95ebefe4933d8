#include "app/set_aside_refresh_store.h"

#include "core/date_text.h"
#include "data/local_rows.h"
#include "data/server_link.h"
#include "protocol/command_catalogue.h"
#include "protocol/table_definitions.h"

#include <QSet>

namespace {

// What the operation's requests name.
struct Touched {
    QSet<QString> cards, days, goods;
    bool lockers = false;
};

Touched touched_by(const QStringList& requests) {
    Touched touched;
    for (const QString& text : requests) {
        const auto request = decode_request(text);
        if (!request)
            continue;
        const NamedFields& fields = request->fields;
        for (const QString& field :
             {member_columns::card_number, QStringLiteral("新卡号"), QStringLiteral("原卡号")})
            if (!fields.value(field).trimmed().isEmpty())
                touched.cards.insert(fields.value(field).trimmed());
        if (date_from_text(fields.value(account_columns::date)).isValid())
            touched.days.insert(fields.value(account_columns::date));
        if (!fields.value(goods_columns::name).isEmpty())
            touched.goods.insert(fields.value(goods_columns::name));
        touched.lockers = touched.lockers || fields.contains(locker_columns::number);
    }
    return touched;
}

// The reply's fields that the local table holds, except the key, as values of the reply's row.
QList<FieldValue> mirrored_values(const QString& table, const RecordSet& reply, int row, const QString& key) {
    const TableDefinition* definition = find_table(table);
    QList<FieldValue> values;
    for (const QString& field : reply.fields())
        if (field != key && definition && definition->fields.contains(field))
            values.append({field, reply.field_of(row, field)});
    return values;
}

// The local row of the key made as the reply's row holds it; taken out when the reply has none.
Result<void> mirror_row(StoreSession& session, const QString& table, const QString& key, const QString& value,
                        const RecordSet& reply, int row) {
    const QList<FieldValue> filter = store_filter(session, {{key, value}});
    if (row < 0) {
        const auto deleted = delete_local_rows(table, filter);
        return deleted ? Result<void>{} : std::unexpected(deleted.error());
    }
    const QList<FieldValue> values = mirrored_values(table, reply, row, key);
    const auto changed = modify_local_rows(table, filter, values);
    if (!changed)
        return std::unexpected(changed.error());
    if (*changed > 0)
        return {};
    return append_local_row(table, new_store_row(session, table, QList<FieldValue>{{key, value}} + values));
}

int row_of(const RecordSet& reply, const QString& field, const QString& value) {
    for (int row = 0; row < reply.record_count(); ++row)
        if (reply.field_of(row, field) == value)
            return row;
    return -1;
}

Result<void> refresh_cards(StoreSession& session, const QSet<QString>& cards) {
    for (const QString& card : cards) {
        const auto reply = request_record_set(session, command::checkout_card, {{member_columns::card_number, card}});
        if (!reply)
            return std::unexpected(reply.error());
        if (auto mirrored = mirror_row(session, table_names::members, member_columns::card_number, card,
                                       *reply, row_of(*reply, member_columns::card_number, card));
            !mirrored)
            return mirrored;
    }
    return {};
}

Result<void> refresh_days(StoreSession& session, const QSet<QString>& days) {
    for (const QString& day : days) {
        const auto reply = request_record_set(session, command::day_accounts, {{account_columns::date, day}});
        if (!reply)
            return std::unexpected(reply.error());
        if (auto mirrored = mirror_row(session, table_names::accounts, account_columns::date, day, *reply,
                                       reply->record_count() > 0 ? 0 : -1);
            !mirrored)
            return mirrored;
    }
    return {};
}

// Every locker and goods row the reply lists, by its key; touched keys it lacks are taken out.
Result<void> refresh_listed(StoreSession& session, int command, const QString& table, const QString& key,
                            const std::optional<QSet<QString>>& only) {
    const auto reply = request_record_set(session, command);
    if (!reply)
        return std::unexpected(reply.error());
    QSet<QString> keys = only.value_or(QSet<QString>{});
    if (!only)
        for (int row = 0; row < reply->record_count(); ++row)
            keys.insert(reply->field_of(row, key));
    for (const QString& value : keys)
        if (auto mirrored = mirror_row(session, table, key, value, *reply, row_of(*reply, key, value)); !mirrored)
            return mirrored;
    return {};
}
} // namespace

namespace set_aside_refresh {

Result<void> refresh_rows(StoreSession& session, const QStringList& requests) {
    if (session.offline)
        return {};
    const Touched touched = touched_by(requests);
    if (auto cards = refresh_cards(session, touched.cards); !cards)
        return cards;
    if (auto days = refresh_days(session, touched.days); !days)
        return days;
    if (touched.lockers)
        if (auto lockers = refresh_listed(session, command::long_term_lockers, table_names::lockers,
                                          locker_columns::number, std::nullopt);
            !lockers)
            return lockers;
    if (!touched.goods.isEmpty())
        return refresh_listed(session, command::checkout_goods, table_names::goods, goods_columns::name,
                              touched.goods);
    return {};
}

} // namespace set_aside_refresh
