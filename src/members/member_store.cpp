#include "members/member_store.h"

#include "core/password_hash.h"
#include "data/local_rows.h"
#include "data/server_link.h"

#include <QByteArray>

namespace {
const QString kCardNumber = QStringLiteral("卡号");

Result<QList<QStringList>> local_members(const StoreSession& session, QList<FieldValue> conditions = {}) {
    return read_local_rows(table_names::members, {kCardNumber}, store_filter(session, std::move(conditions)));
}
} // namespace

Result<bool> card_number_taken(StoreSession& session, const QString& card_number) {
    if (session.offline) {
        const auto rows = local_members(session, {{kCardNumber, card_number}});
        if (!rows)
            return std::unexpected(rows.error());
        return !rows->isEmpty();
    }
    const auto reply = query_once(session, command::card_number_taken, {{kCardNumber, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    return !reply->field(kCardNumber).isEmpty();
}

int member_count(StoreSession& session) {
    if (session.offline) {
        const auto rows = local_members(session);
        return rows ? int(rows->size()) : 0;
    }
    const auto reply = query_once(session, command::member_list);
    return reply ? reply->record_count() : -1;
}

QString card_password_text(const QString& typed_password) {
    if (typed_password.isEmpty())
        return {};
    return QString::fromLatin1(hash_password(typed_password).toUtf8().toHex());
}

bool card_password_matches(const QString& typed_password, const QString& stored_text) {
    return password_matches(typed_password, QString::fromUtf8(QByteArray::fromHex(stored_text.toLatin1())));
}
