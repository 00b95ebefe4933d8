/*
 * Loads one member's record by card number and saves an edited version of it. Online and offline
 * reads use the same field list, so both build the record the same way. A save puts the old
 * values, the new values and a log entry into one operation, and the local row is changed only as
 * a step after the commit.
 */
#include "members/member_edit_store.h"

#include "core/included_items.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QStringList kRecordFields{
    member_columns::card_name,  member_columns::name,        member_columns::mobile,
    member_columns::birthday,   member_columns::balance,     member_columns::points,
    member_columns::issue_date, member_columns::expiry_date, member_columns::items};

// Filled by position: kRecordFields must list its nine columns in the order of MemberRecord's
// members.
MemberRecord record_of(const QStringList& values) {
    return {values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8]};
}

// The edited fields, in the order the server's command takes them.
QList<FieldValue> edited_fields(const MemberRecord& record) {
    // The card name is missing here, so an edit neither changes it nor has it compared. The same
    // list supplies the old values, the new values and the local row's update.
    return {{member_columns::name, record.name},          {member_columns::mobile, record.mobile},
            {member_columns::birthday, record.birthday},  {member_columns::balance, record.balance},
            {member_columns::points, record.points},      {member_columns::issue_date, record.issue_date},
            {member_columns::expiry_date, record.expiry}, {member_columns::items, record.items}};
}

// An item row left empty is no item.
QString without_empty_items(const QString& items) {
    // A row is dropped only when both parts are empty; a name without a count, or a count without
    // a name, is kept.
    QList<IncludedItem> kept;
    for (const IncludedItem& item : parse_included_items(items))
        if (!item.name.isEmpty() || !item.count.isEmpty())
            kept.append(item);
    return included_items_text(kept);
}
} // namespace

namespace member_edits {

Result<std::optional<MemberRecord>> load(StoreSession& session, const QString& card_number) {
    if (session.offline) {
        const auto rows =
            read_local_rows(table_names::members, kRecordFields,
                            store_filter(session, {{member_columns::card_number, card_number}}));
        if (!rows)
            return std::unexpected(rows.error());
        if (rows->isEmpty())
            return std::nullopt;
        return record_of(rows->first());
    }
    const auto reply =
        query_once(session, command::member_record, {{member_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    // No record is a valid answer, distinct from a failed query, which returns the error above.
    if (reply->record_count() == 0)
        return std::nullopt;
    QStringList values;
    for (const QString& field : kRecordFields)
        values << reply->field_of(0, field);
    return record_of(values);
}

Result<void> save(StoreSession& session, const QString& card_number, const MemberRecord& filled,
                  const MemberRecord& typed, const QString& before_text, const QString& after_text) {
    // Only the typed record is cleaned of empty items. The filled one goes out exactly as it was
    // loaded, because the server compares it with what the card holds.
    MemberRecord edited = typed;
    edited.items = without_empty_items(typed.items);
    const QString type = QStringLiteral("修改会员资料");
    const QString short_text = type + QStringLiteral("-卡号:") + card_number;
    const QString full_text =
        short_text + QStringLiteral("  修改前客户资料:") + before_text + QStringLiteral("  修改后客户资料:") + after_text;
    WriteOperation operation(session);
    NamedFields fields{{member_columns::card_number, card_number}};
    // The server takes the edit only while the card holds every value the window was filled with.
    for (const FieldValue& field : edited_fields(filled))
        fields.insert(QStringLiteral("原") + field.field, field.value);
    // Old and new values share one map, and the prefix "原" keeps them apart. A balance changed
    // from 100 to 80 is sent as 100 under the prefixed name and 80 under the plain one.
    for (const FieldValue& field : edited_fields(edited))
        fields.insert(field.field, field.value);
    operation.add(command::edit_member, fields);
    // The local log row holds the short text online (the server's has the full one).
    add_operation_log(operation, full_text, session.offline ? full_text : short_text, QStringLiteral("0"), type,
                      LocalLogRow::always);
    // The card number and the edited record are copied into the callback, while the session is
    // held by reference and must still exist when the callback runs.
    operation.after_commit([&session, card_number, edited] {
        (void)modify_local_rows(table_names::members,
                                store_filter(session, {{member_columns::card_number, card_number}}),
                                edited_fields(edited));
    });
    // The commit's result is stored before disconnecting, so success and failure both release the
    // connection.
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace member_edits
