#include "sales/member_list_store.h"

#include "core/date_text.h"
#include "core/member_search.h"
#include "data/local_rows.h"
#include "data/server_link.h"

namespace {
const QStringList kCardFields{member_columns::card_number, member_columns::name,
                              member_columns::mobile,      member_columns::card_kind,
                              member_columns::expiry_date, member_columns::state};
const QString kOfflineRefused = QStringLiteral("断网情况下不支持此操作！");

QStringList fields_of(MemberList list) {
    return list == MemberList::cards ? kCardFields : kCardFields + QStringList{member_columns::balance};
}

Result<MemberRows> query_rows(StoreSession& session, int command, const NamedFields& values, const QStringList& fields) {
    const auto reply = query_once(session, command, values);
    if (!reply)
        return std::unexpected(reply.error());
    return reply->rows_of_fields(fields);
}
} // namespace

namespace member_lists {

bool card_in_period(const QString& expiry, const QDate& today, CardPeriod period) {
    const QDate date = date_from_text(expiry);
    switch (period) {
    case CardPeriod::valid: return date.isValid() && date >= today;
    case CardPeriod::expired: return !date.isValid() || date <= today;
    case CardPeriod::none: return false;
    }
    return false;
}

Result<void> list(StoreSession& session, MemberList list, const std::function<void(const MemberRows&)>& page) {
    const QStringList fields = fields_of(list);
    if (session.offline) {
        if (list == MemberList::maintenance)
            return failure(kOfflineRefused);
        const auto rows = read_local_rows(table_names::members, fields, store_filter(session));
        if (!rows)
            return std::unexpected(rows.error());
        page(*rows);
        return {};
    }
    return read_pages(session, list == MemberList::cards ? command::member_page : command::maintenance_page,
                      fields, page);
}

Result<void> read_pages(StoreSession& session, int command, const QStringList& fields,
                        const std::function<void(const MemberRows&)>& page) {
    return read_pages(session, command, {}, [&](const RecordSet& reply) { page(reply.rows_of_fields(fields)); });
}

Result<MemberRows> search(StoreSession& session, const QString& text) {
    if (session.offline) {
        const auto rows = read_local_rows(table_names::members, kCardFields, store_filter(session));
        if (!rows)
            return std::unexpected(rows.error());
        MemberRows found;
        for (const QStringList& row : *rows)
            if (found.size() < kMemberSearchRows && member_found(row[0], row[1], row[2], text))
                found << row;
        return found;
    }
    return query_rows(
        session, command::member_search,
        {{member_columns::card_number, text}, {member_columns::name, text}, {member_columns::mobile, text}},
        kCardFields);
}

Result<MemberRows> search_maintenance(StoreSession& session, const QString& text) {
    if (session.offline)
        return failure(kOfflineRefused);
    const QStringList fields = fields_of(MemberList::maintenance);
    const NamedFields values{{QStringLiteral("查找内容"), text}};
    const auto exact = query_rows(session, command::maintenance_search, values, fields);
    if (!exact || !exact->isEmpty())
        return exact;
    return query_rows(session, command::maintenance_prefix_search, values, fields);
}

} // namespace member_lists
