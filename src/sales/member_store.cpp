#include "sales/member_store.h"

#include "core/password_hash.h"
#include "data/local_rows.h"
#include "data/server_link.h"

#include <QByteArray>

namespace {

Result<QList<QStringList>> local_members(const StoreSession& session, QList<FieldValue> conditions = {}) {
    return read_local_rows(table_names::members, {member_columns::card_number},
                           store_filter(session, std::move(conditions)));
}

// The fields of the member of the card number, online by the command, offline from the local row;
// nullopt when there is none.
Result<std::optional<QStringList>> card_fields(StoreSession& session, int command, const QString& card_number,
                                               const QStringList& fields) {
    if (session.offline) {
        const auto rows =
            read_local_rows(table_names::members, fields,
                            store_filter(session, {{member_columns::card_number, card_number}}));
        if (!rows)
            return std::unexpected(rows.error());
        return rows->isEmpty() ? std::nullopt : std::optional(rows->first());
    }
    const auto reply = query_once(session, command, {{member_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    if (reply->record_count() == 0)
        return std::nullopt;
    QStringList values;
    for (const QString& field : fields)
        values << reply->field_of(0, field);
    return values;
}
} // namespace

namespace members {

Result<bool> card_number_taken(StoreSession& session, const QString& card_number, int lookup) {
    if (session.offline) {
        const auto rows = local_members(session, {{member_columns::card_number, card_number}});
        if (!rows)
            return std::unexpected(rows.error());
        return !rows->isEmpty();
    }
    const auto reply = query_once(session, lookup, {{member_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    return !reply->field(member_columns::card_number).isEmpty();
}

Result<std::optional<MemberCard>> card(StoreSession& session, const QString& card_number) {
    const auto values = card_fields(session, command::member_card, card_number,
                                    {member_columns::card_name, member_columns::card_kind});
    if (!values)
        return std::unexpected(values.error());
    if (!*values)
        return std::nullopt;
    return MemberCard{(**values)[0], (**values)[1]};
}

Result<std::optional<RenewedFields>> renewal_card_fields(StoreSession& session, const QString& card_number) {
    const auto values =
        card_fields(session, command::renewal_card, card_number,
                    {member_columns::expiry_date, member_columns::items, member_columns::balance});
    if (!values)
        return std::unexpected(values.error());
    if (!*values)
        return std::nullopt;
    return RenewedFields{(**values)[0], (**values)[1], (**values)[2]};
}

Result<int> count(StoreSession& session) {
    if (session.offline) {
        const auto rows = local_members(session);
        if (!rows)
            return std::unexpected(rows.error());
        return int(rows->size());
    }
    const auto reply = query_once(session, command::member_count);
    if (!reply)
        return std::unexpected(reply.error());
    bool counted = false;
    const int count = reply->field_of(0, QStringLiteral("数量")).toInt(&counted);
    if (!counted)
        return failure(QStringLiteral("服务器回复无法解析"));
    return count;
}

QString card_password_text(const QString& typed_password) {
    if (typed_password.isEmpty())
        return {};
    return QString::fromLatin1(hash_password(typed_password).toUtf8().toHex());
}

bool card_password_matches(const QString& typed_password, const QString& stored_text) {
    return password_matches(typed_password, QString::fromUtf8(QByteArray::fromHex(stored_text.toLatin1())));
}

} // namespace members
