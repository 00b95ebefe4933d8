#include "server/schema.h"

#include "protocol/table_definitions.h"
#include "server/storage.h"

#include <QDebug>

namespace {
// Tables whose store's rows are read only through a longer index that starts with the store: every
// write would keep the store's own index for nothing.
bool store_index_covered(const QString& table) {
    return table == table_names::operation_log || table == table_names::members;
}

QStringList schema_statements(const Storage& storage) {
    const bool postgres = storage.postgres();
    const QString id_column =
        postgres ? QStringLiteral("_id BIGSERIAL PRIMARY KEY") : QStringLiteral("_id INTEGER PRIMARY KEY AUTOINCREMENT");
    QStringList statements;
    for (const TableDefinition& table : shop_tables()) {
        QStringList columns{id_column};
        for (const QString& field : table.fields)
            columns << quoted_name(field) + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
        statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                          .arg(quoted_name(table.name), columns.join(QStringLiteral(", ")));
        const QString store_index = quoted_name(table.name + QStringLiteral("_门店"));
        if (store_index_covered(table.name))
            statements << QStringLiteral("DROP INDEX IF EXISTS %1").arg(store_index);
        else if (table.fields.contains(kAccountField))
            statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4)")
                              .arg(store_index, quoted_name(table.name), quoted_name(kAccountField),
                                   quoted_name(kStoreField));
    }
    using namespace server_tables;
    statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (令牌 TEXT PRIMARY KEY, 授权账号 TEXT NOT NULL, "
                                 "授权门店 TEXT NOT NULL, 操作员 TEXT NOT NULL DEFAULT '', "
                                 "登录时间 BIGINT NOT NULL, 管理验证时间 BIGINT NOT NULL DEFAULT 0, "
                                 "卡片验证卡号 TEXT NOT NULL DEFAULT '', 卡片验证时间 BIGINT NOT NULL DEFAULT 0, "
                                 "操作员账号 TEXT NOT NULL DEFAULT '', 最后请求时间 BIGINT NOT NULL DEFAULT 0)")
                      .arg(quoted_name(sessions))
               << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (授权账号 TEXT NOT NULL, 授权门店 TEXT NOT NULL, "
                                 "请求编号 TEXT NOT NULL, 时间 BIGINT NOT NULL, PRIMARY KEY (授权账号, 授权门店, 请求编号))%2")
                      // On SQLite the key is the table itself, not a second tree every write also goes into.
                      .arg(quoted_name(handled_requests), postgres ? QString() : QStringLiteral(" WITHOUT ROWID"))
               << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (授权账号 TEXT NOT NULL, 授权门店 TEXT NOT NULL, "
                                 "用户名 TEXT NOT NULL, 次数 INTEGER NOT NULL, 最后时间 BIGINT NOT NULL, "
                                 "PRIMARY KEY (授权账号, 授权门店, 用户名))")
                      .arg(quoted_name(failed_logins))
               << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, 授权账号 TEXT NOT NULL, 授权门店 TEXT NOT NULL, "
                                 "短信条数 TEXT NOT NULL DEFAULT '', 会员办理提醒签名 TEXT NOT NULL DEFAULT '', "
                                 "短信群发价格 TEXT NOT NULL DEFAULT '', 会员生日提醒签名 TEXT NOT NULL DEFAULT '', "
                                 "会员到期提醒签名 TEXT NOT NULL DEFAULT '', 消费明细提醒 TEXT NOT NULL DEFAULT '', "
                                 "UNIQUE (授权账号, 授权门店))")
                      .arg(quoted_name(sms_accounts), id_column)
               << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, 授权账号 TEXT NOT NULL, 授权门店 TEXT NOT NULL, "
                                 "类型 TEXT NOT NULL, 年份 TEXT NOT NULL, 手机号 TEXT NOT NULL, "
                                 "UNIQUE (授权账号, 授权门店, 类型, 年份, 手机号))")
                      .arg(quoted_name(sms_reminded), id_column)
               << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, 授权账号 TEXT NOT NULL, 授权门店 TEXT NOT NULL, "
                                 "手机号 TEXT NOT NULL, 内容 TEXT NOT NULL, 条数 INTEGER NOT NULL, "
                                 "状态 TEXT NOT NULL, 时间 TEXT NOT NULL)")
                      .arg(quoted_name(sms_outbox), id_column)
               // A day of one store's log is a range of this index.
               << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4, %5%6)")
                      .arg(quoted_name(table_names::operation_log + QStringLiteral("_时间")),
                           quoted_name(table_names::operation_log), quoted_name(kAccountField),
                           quoted_name(kStoreField), quoted_name(log_columns::time), log_time_collation(storage))
               // A day of one store's codes is a range of this index.
               << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4, %5%6)")
                      .arg(quoted_name(table_names::group_buy + QStringLiteral("_时间")),
                           quoted_name(table_names::group_buy), quoted_name(kAccountField),
                           quoted_name(kStoreField), quoted_name(group_buy_columns::time),
                           log_time_collation(storage));
    // The merchant reports: one ticket number's settlements, one merchant's month, the names one by one.
    const QString merchants = quoted_name(table_names::merchants);
    const QString store_keys = quoted_name(kAccountField) + QStringLiteral(", ") + quoted_name(kStoreField);
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4)")
                      .arg(quoted_name(table_names::merchants + QStringLiteral("_票据号")), merchants,
                           store_keys, quoted_name(merchant_columns::ticket))
               << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4, %5%6)")
                      .arg(quoted_name(table_names::merchants + QStringLiteral("_商家")), merchants,
                           store_keys, quoted_name(merchant_columns::merchant),
                           quoted_name(merchant_columns::date),
                           // A month's dates are a range in code point order, whatever the database's locale.
                           postgres ? QStringLiteral(" COLLATE \"C\"") : QString());
    // The member search: an exact mobile and an exact name as index ranges; the pages in row order, and
    // a part of a name or a mobile, over the store's entries of the index that holds both beside the
    // row's id in row order, so that neither database reads a row to test it and the search stops at a
    // page of members found. (By card number: index_card_numbers below.)
    const QString member_table = quoted_name(table_names::members);
    for (const QString& field : {member_columns::mobile, member_columns::name})
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4)")
                          .arg(quoted_name(table_names::members + QStringLiteral("_") + field), member_table,
                               store_keys, quoted_name(field));
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, _id, %4, %5)")
                      .arg(quoted_name(table_names::members + QStringLiteral("_序号姓名手机号")), member_table,
                           store_keys, quoted_name(member_columns::name),
                           quoted_name(member_columns::mobile));
    // The indexes of earlier servers that these serve: in row order, by name and mobile, by name prefix.
    for (const QString& earlier : {QStringLiteral("__id"), QStringLiteral("_姓名手机号"), QStringLiteral("_前缀_客户姓名")})
        statements << QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted_name(table_names::members + earlier));
    // PostgreSQL compares the card number's start in byte order only on an index of that collation.
    if (postgres)
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4, %5%6)")
                          .arg(quoted_name(table_names::members + QStringLiteral("_前缀_卡号")),
                               quoted_name(table_names::members), quoted_name(kAccountField),
                               quoted_name(kStoreField), quoted_name(member_columns::card_number),
                               log_time_collation(storage));
    // The online purchases: a store's list by date, its funds in one row, the refund requests filed,
    // the platform's orders stored once, and a day of its Alipay/WeChat lines as an index range.
    statements
        << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4%5)")
               .arg(quoted_name(table_names::online_purchases + QStringLiteral("_购买日期")),
                    quoted_name(table_names::online_purchases), store_keys,
                    quoted_name(online_purchase_columns::date), log_time_collation(storage))
        << QStringLiteral(
               "CREATE TABLE IF NOT EXISTS %1 (%2, 时间 TEXT NOT NULL, 支付凭证 TEXT NOT NULL, "
               "支付方式 TEXT NOT NULL, 客户姓名 TEXT NOT NULL, 客户电话 TEXT NOT NULL, "
               "编号 TEXT NOT NULL, 状态 TEXT NOT NULL, 授权账号 TEXT NOT NULL, 授权门店 TEXT NOT NULL)")
               .arg(quoted_name(server_tables::refund_requests), id_column)
        << QStringLiteral(
               "CREATE TABLE IF NOT EXISTS %1 (%2, 授权账号 TEXT NOT NULL, 授权门店 TEXT NOT NULL, "
               "订单号 TEXT NOT NULL, UNIQUE (授权账号, 授权门店, 订单号))")
               .arg(quoted_name(server_tables::fetched_orders), id_column)
        << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4%5)")
               .arg(quoted_name(table_names::alipay_wechat + QStringLiteral("_时间")),
                    quoted_name(table_names::alipay_wechat), store_keys,
                    quoted_name(payment_detail_columns::time), log_time_collation(storage));
    // A card's consumption lines.
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4)")
                      .arg(quoted_name(table_names::member_consumption + QStringLiteral("_卡号")),
                           quoted_name(table_names::member_consumption), store_keys,
                           quoted_name(consumption_columns::card_number));
    // A lost card's renewals move to the new number by this (its consumption lines by the one above).
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4)")
                      .arg(quoted_name(table_names::renewals + QStringLiteral("_续费卡号")),
                           quoted_name(table_names::renewals), store_keys,
                           quoted_name(renewal_columns::card_number));
    return statements;
}

// A key the server keeps one row of per store (or per store and day).
struct UniqueKey {
    QString table;
    QStringList columns;
    QString index;       // its unique index
    QString plain;       // the plain index it falls back to
    QString only_filled; // a column whose empty rows are left out of the key
};

QList<UniqueKey> unique_keys() {
    using namespace table_names;
    const QStringList store{kAccountField, kStoreField};
    const auto key = [&store](const QString& table, const QString& column, const QString& only_filled = {}) {
        const QString index = table + QStringLiteral("_") + column;
        return UniqueKey{table, store + QStringList{column}, index, index + QStringLiteral("_非唯一"), only_filled};
    };
    const auto per_store = [&store](const QString& table) {
        const QString index = table + QStringLiteral("_每店");
        return UniqueKey{table, store, index, index + QStringLiteral("_非唯一"), {}};
    };
    return {
        {members,
         store + QStringList{member_columns::card_number},
         members + QStringLiteral("_唯一卡号"),
         members + QStringLiteral("_卡号"),
         {}},
        {accounts,
         {account_columns::date, kAccountField, kStoreField},
         accounts + QStringLiteral("_日期"),
         accounts + QStringLiteral("_日期_非唯一"),
         {}},
        key(staff, staff_columns::user_name),
        key(item_settings, item_columns::item_name, item_columns::item_name),
        key(item_settings, item_columns::type_name, item_columns::type_name),
        key(group_buy, group_buy_columns::code),
        key(goods, goods_columns::name),
        key(goods, goods_columns::bar_code, goods_columns::bar_code),
        key(lockers, locker_columns::number),
        per_store(system_settings),
        per_store(hot_keys),
        per_store(sms_reminders),
        per_store(online_funds),
    };
}

// One row per key, which also fails the second of two desks writing one key at once. A database of an
// earlier server may hold a key twice: the server then starts with a plain index, names the rows in
// its log (the commands' own checks still refuse a taken key), and tries again at the next start.
bool index_unique_keys(Storage& storage) {
    for (const UniqueKey& key : unique_keys()) {
        const QString table = quoted_name(key.table);
        QStringList names;
        for (const QString& column : key.columns)
            names << quoted_name(column);
        const QString columns = names.join(QStringLiteral(", "));
        const QString where =
            key.only_filled.isEmpty() ? QString() : QStringLiteral(" WHERE %1 <> ''").arg(quoted_name(key.only_filled));
        if (storage.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                                .arg(quoted_name(key.index), table, columns, where))) {
            if (!storage.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted_name(key.plain))))
                return false;
            continue;
        }
        const auto twice = storage.select(QStringLiteral("SELECT %1, COUNT(*) FROM %2%3 GROUP BY %1 HAVING COUNT(*) > 1 LIMIT 20")
                                              .arg(columns, table, where));
        for (const QStringList& row : twice ? twice->rows() : QList<QStringList>{})
            qWarning().noquote() << key.table + QStringLiteral(": rows held more than once, key not kept unique (")
                                        + key.columns.join(QStringLiteral(", ")) + QStringLiteral(", count):")
                                 << row.join(u' ');
        if (!storage.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                 .arg(quoted_name(key.plain), table, columns)))
            return false;
    }
    return true;
}

// Columns that a database made by an earlier server lacks.
bool add_missing_columns(Storage& storage) {
    struct Column {
        QString table, name, type;
    };
    const QString text = QStringLiteral("TEXT NOT NULL DEFAULT ''");
    const QList<Column> columns{
        {server_tables::sms_accounts, QStringLiteral("短信群发价格"), text},
        {server_tables::sms_accounts, QStringLiteral("会员生日提醒签名"), text},
        {server_tables::sms_accounts, QStringLiteral("会员到期提醒签名"), text},
        {server_tables::sms_accounts, QStringLiteral("消费明细提醒"), text},
        {server_tables::sessions, QStringLiteral("卡片验证卡号"), text},
        {server_tables::sessions, QStringLiteral("卡片验证时间"), QStringLiteral("BIGINT NOT NULL DEFAULT 0")},
        {server_tables::sessions, QStringLiteral("操作员账号"), text},
        {server_tables::sessions, QStringLiteral("最后请求时间"), QStringLiteral("BIGINT NOT NULL DEFAULT 0")},
    };
    for (const Column& column : columns) {
        const QString table = quoted_name(column.table);
        if (storage.select(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(quoted_name(column.name), table)))
            continue;
        if (!storage.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, quoted_name(column.name), column.type)))
            return false;
    }
    return true;
}
// The request ids of an earlier server, kept by id alone, move to the table kept by store.
bool move_old_request_ids(Storage& storage) {
    const QString old_name = QStringLiteral("已处理请求");
    const auto found = storage.select(storage.postgres()
                                          ? QStringLiteral("SELECT tablename FROM pg_tables WHERE tablename = ? AND schemaname = current_schema()")
                                          : QStringLiteral("SELECT name FROM sqlite_master WHERE name = ?"),
                                      {old_name});
    if (!found)
        return false;
    if (found->record_count() == 0)
        return true;
    const QString old_table = quoted_name(old_name);
    return storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 请求编号, 时间) SELECT 授权账号, 授权门店, "
                                          "请求编号, 时间 FROM %2 WHERE true ON CONFLICT DO NOTHING")
                               .arg(quoted_name(server_tables::handled_requests), old_table)) &&
           storage.execute(QStringLiteral("DROP TABLE %1").arg(old_table));
}
} // namespace

QString log_time_collation(const Storage& storage) {
    return storage.postgres() ? QStringLiteral(" COLLATE \"C\"") : QString();
}

bool create_schema(Storage& storage) {
    for (const QString& statement : schema_statements(storage))
        if (!storage.execute(statement))
            return false;
    return index_unique_keys(storage) && add_missing_columns(storage) && move_old_request_ids(storage);
}
