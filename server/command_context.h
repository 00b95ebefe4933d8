#pragma once
// What a command handler gets (the request's fields by name, its session, the storage) and returns,
// and the few statements every subject's module uses on its store's rows.
#include "protocol/command_catalogue.h"
#include "protocol/record_set.h"
#include "protocol/table_definitions.h"
#include "server/password_work.h"
#include "server/sessions.h"
#include "server/storage.h"

#include <QHash>

// What the commands of one request leave for its end: a consumption line takes the card's items and
// balance as the transaction leaves them, whatever the order of the request's commands; a member
// sale's points are checked against the total it books.
struct BatchState {
    struct Line {
        QString table;
        QList<FieldValue> values; // 卡号 among them; 剩余项目 and 卡片余额 are filled at the end
        QString card_gone;        // the refusal when the card is not there then
        bool unchanged = false;   // the card is not the operation's business: "未改变" stays
    };
    QList<Line> consumption_lines;
    QHash<QString, QString> points_credited; // card number → the points a debit of the request credited
    double sale_points = 0;                  // what the member checkout (checkout_debit) credited
    double member_sale_total = 0;            // what the request booked as member sales (member_sale_takings)
    bool replayed = false;                   // the request is an offline operation sent by the replay
    bool read_repeated = false;              // the request's read made again, within a snapshot
};

struct CommandContext {
    Storage& storage;
    const CommandEntry& entry;
    const NamedFields& fields;
    Session& session;
    const QString& account; // the request's identity: its 授权账号 and 授权门店
    const QString& store;
    const QString& source; // the address the request came from
    BatchState& batch;
    PasswordWork& passwords; // every password check and fresh hash of the request

    QString field(const QString& name) const { return fields.value(name); }
    // The field names one of the store's own tables: its account, store and table name in one text.
    bool names_store_table(const QString& name, const QString& table) const;
};

struct CommandResult {
    bool ok = true;
    QString message;
    RecordSet records;
    QString session_token; // handed to the client when a command opens or approves a session
    QString next_page;     // a paged list: the 偏移 of its next page; empty on the last one

    static CommandResult refused(const QString& why) { return {false, why, {}, {}, {}}; }
    static CommandResult rows(RecordSet records) { return {true, {}, std::move(records), {}, {}}; }
};

using CommandHandler = CommandResult (*)(CommandContext&);
// Command number → its handler; the catalogue says everything else about the command.
using HandlerTable = QHash<int, CommandHandler>;

// Refusals the front desk shows as they are.
inline const QString kReadFailedMessage = QStringLiteral("读取失败");
inline const QString kWriteFailedMessage = QStringLiteral("写入失败");
inline const QString kSettingFailedMessage = QStringLiteral("设置写入失败");

// One of the fixed shop tables.
const TableDefinition& shop_table(const QString& name);

// One record of the given fields holding the given values.
RecordSet single_row(const QStringList& fields, const QStringList& values);

// The request's own store, as the condition of a statement.
QList<FieldValue> store_of(const CommandContext& context);
// The store's rows of the given fields; refused with kReadFailedMessage when the read fails (the
// driver's own text stays in the server log).
CommandResult store_rows(CommandContext& context, const TableDefinition& table, const QStringList& fields);
// The same, only the rows whose first field is not empty.
CommandResult named_store_rows(CommandContext& context, const TableDefinition& table, const QStringList& fields);
// A select of rows in row order (_id), in parts, so that a page can start after a row's key.
struct RowOrderSelect {
    QString columns; // the selected columns, e.g. "\"卡号\", \"客户手机号\""
    QString table;   // quoted
    QString where;   // the condition, its values in binds
    QVariantList binds;
    // The condition is a range of an index of its own (a day's times): a page's key then only cuts the
    // page, lest the planner walk all of the store's rows in key order to find the range's.
    bool ranged = false;
    // The whole statement, ORDER BY _id.
    QString sql() const;
};
// The store's rows whose time field begins with the day text, in row order: a range over an index on
// (授权账号, 授权门店, that field), compared by code point on both backends.
RowOrderSelect store_day_select(CommandContext& context, const QString& table, const QStringList& fields,
                                const QString& time_field, const QString& day);
CommandResult store_rows_of_day(CommandContext& context, const QString& table, const QStringList& fields,
                                const QString& time_field, const QString& day);
// One page of a paged list: the rows of the select after the row whose _id the request's 偏移 names ("0"
// before the first), at most page_rows, and fewer when their texts would pass kPageBytes (a page holds
// one row at least), so that a page stays well inside a frame; the reply names the page's last _id as
// the next 偏移. A page starts at its key, so the last page of a long list costs what the first does.
// Refused "偏移错误" when 偏移 is no whole number.
constexpr int kPageRows = 500;
constexpr qsizetype kPageBytes = 4 * 1024 * 1024;
CommandResult paged_rows(CommandContext& context, const RowOrderSelect& select, int page_rows = kPageRows);
// Whether a failed statement's error names a unique index it would have broken (both backends).
bool unique_violation(const QString& error);
// A new row of the store: the given values, every other field empty.
bool insert_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values);
// The same unless the row would break one of the table's unique indexes: 1 when inserted, 0 when not,
// -1 on failure.
int insert_store_row_if_absent(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values);
// One row per store: the store's row is updated, or made when there is none (the defaults under the
// values), so saving again, or two desks saving at once, never adds a second row. Refused with
// kSettingFailedMessage when the write fails.
CommandResult set_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values,
                            const QList<FieldValue>& defaults = {});
