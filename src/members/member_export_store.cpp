#include "members/member_export_store.h"

#include "core/included_items.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/system_parameters_store.h"

namespace {
const QString kRefused = QStringLiteral("否");
const QString kLogText = QStringLiteral("导出会员资料");

// The local rows hold the password's hash: the file only says whether there is one.
Result<QList<QStringList>> local_members(const StoreSession& session) {
    auto rows = read_local_rows(table_names::members, member_export_fields(), store_filter(session));
    if (!rows)
        return rows;
    const qsizetype password = member_export_fields().indexOf(member_columns::card_password);
    for (QStringList& row : *rows)
        row[password] = row[password].isEmpty() ? QString() : kCardPasswordSet;
    return rows;
}

// The list and the file read a card's items as the operator does ("洗浴 10次"), not as they are stored.
QList<QStringList> shown_member_rows(QList<QStringList> rows) {
    static const qsizetype items = member_export_fields().indexOf(member_columns::items);
    static const qsizetype kind = member_export_fields().indexOf(member_columns::card_kind);
    for (QStringList& row : rows)
        row[items] = shown_items(row[items], row[kind]);
    return rows;
}

Result<QString> local_export_right(const StoreSession& session) {
    const auto rows = read_local_rows(table_names::system_settings, {settings_fields::export_right}, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    return rows->isEmpty() ? QString() : rows->first().first();
}

// The server's answer kept for the offline road, in the store's record (made as the settings window would).
Result<void> mirror_export_right(const StoreSession& session, const QString& right) {
    if (auto made = system_parameters::make_local_record(session); !made)
        return made;
    return put_store_rows(session, table_names::system_settings, {{settings_fields::export_right, right}});
}
} // namespace

namespace member_exports {

const QStringList& header() {
    static const QStringList header{"卡号",     "客户姓名", "客户手机号", "客户生日", "接待客服", "备注",
                                    "卡密码",   "卡名称",   "卡类型",     "办卡价格", "办理日期", "到期日期",
                                    "场内折扣", "包含项目", "卡片余额",   "状态",     "积分",     "办理员",
                                    "冻结理由", "维护情况", "会员照片"};
    return header;
}

Result<bool> allowed(StoreSession& session) {
    if (session.offline) {
        const auto right = local_export_right(session);
        if (!right)
            return std::unexpected(right.error());
        return *right != kRefused;
    }
    const auto reply = query_once(session, command::export_right);
    if (!reply)
        return std::unexpected(reply.error());
    const QString right = reply->field(QStringLiteral("导出会员"));
    if (auto mirrored = mirror_export_right(session, right); !mirrored)
        return std::unexpected(mirrored.error());
    return right != kRefused;
}

Result<int> list_members(StoreSession& session,
                         const std::function<void(const QList<QStringList>&)>& page) {
    if (session.offline) {
        const auto rows = local_members(session);
        if (!rows)
            return std::unexpected(rows.error());
        page(shown_member_rows(*rows));
        return 0;
    }
    int pages = 0;
    const auto read = read_pages(session, command::member_export_page, {}, [&](const RecordSet& reply) {
        ++pages;
        page(shown_member_rows(reply.rows_of_fields(member_export_fields())));
    });
    if (!read)
        return std::unexpected(read.error());
    return pages;
}

Result<void> log(StoreSession& session) {
    WriteOperation operation(session);
    add_operation_log(operation, kLogText, kLogText, QStringLiteral("0"), kLogText, LocalLogRow::always);
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace member_exports
