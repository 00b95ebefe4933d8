#include "members/card_type_store.h"

#include "data/local_rows.h"
#include "data/server_link.h"

namespace {
// In CardType order.
const QStringList kCardTypeFields{QStringLiteral("卡种名称"),     QStringLiteral("卡种价格"),
                                  QStringLiteral("卡种场内折扣"), QStringLiteral("卡种活动折扣"),
                                  QStringLiteral("卡种包含项目"), QStringLiteral("卡种使用期限"),
                                  QStringLiteral("卡类型")};

CardType card_type_of(const QStringList& values) {
    return {values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
}

Result<QList<CardType>> local_card_types(const StoreSession& session) {
    const auto rows = read_local_rows(table_names::item_settings, kCardTypeFields, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    QList<CardType> types;
    for (const QStringList& row : *rows)
        if (!row[0].isEmpty())
            types << card_type_of(row);
    return types;
}
} // namespace

Result<QList<CardType>> store_card_types(StoreSession& session) {
    if (session.offline)
        return local_card_types(session);
    const auto reply = query_once(session, command::card_types);
    if (!reply)
        return std::unexpected(reply.error());
    QList<CardType> types;
    for (int row = 0; row < reply->record_count(); ++row) {
        QStringList values;
        for (const QString& field : kCardTypeFields)
            values << reply->field_of(row, field);
        types << card_type_of(values);
    }
    return types;
}
