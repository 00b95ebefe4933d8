#include "members/member_follow_up_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QString kOfflineRefused = QStringLiteral("断网情况下不支持此操作！");
} // namespace

namespace member_follow_ups {

Result<QString> load(StoreSession& session, const QString& card_number) {
    if (session.offline)
        return failure(kOfflineRefused);
    const auto reply = query_once(session, command::follow_up, {{member_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    return reply->field_of(0, member_columns::follow_up);
}

Result<void> save(StoreSession& session, const QString& card_number, const QString& text) {
    if (session.offline)
        return failure(kOfflineRefused);
    WriteOperation operation(session);
    operation.add(command::save_follow_up,
                  {{member_columns::follow_up, text}, {member_columns::card_number, card_number}});
    add_operation_log(operation, QStringLiteral("会员跟进:会员卡号:") + card_number,
                      QStringLiteral("会员跟进-会员卡号:") + card_number, QStringLiteral("0"), QStringLiteral("会员跟进"),
                      LocalLogRow::always);
    operation.after_commit([&session, card_number, text] {
        (void)modify_local_rows(table_names::members,
                                store_filter(session, {{member_columns::card_number, card_number}}),
                                {{member_columns::follow_up, text}});
    });
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace member_follow_ups
