#pragma once
// Numbered commands of the store server. Each subsystem registers its commands in a file of its own
// under commands/.
#include "data/record_set.h"
#include "server/storage.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Who may send a command.
enum class Access {
    Open,            // also before login (login, registration checks)
    Session,         // a logged-in session of the store named by the identity fields
    ManagerApproved, // a session whose manager password the server verified moments before
};

struct Session {
    QString token;
    QString account;
    QString store;
    QString operator_name;
    qint64 manager_verified_at = 0; // seconds since the epoch, 0 = never
    bool valid() const { return !token.isEmpty(); }
};

struct CommandContext {
    Storage& storage;
    const QStringList& fields;
    Session& session;
    int command;
    const QString& account; // identity fields 1 and 2 of the request
    const QString& store;
};

struct CommandResult {
    bool ok = true;
    QString message;
    RecordSet records;
    QString session_token; // handed to the client when a command opens or approves a session

    static CommandResult refused(const QString& why) { return {false, why, {}, {}}; }
    static CommandResult rows(RecordSet records) { return {true, {}, std::move(records), {}}; }
};

using CommandHandler = CommandResult (*)(CommandContext&);

struct CommandSpec {
    int field_count; // exact number of fields after the command number; -1 = any
    Access access;
    bool writes;     // writes are applied once per request id
    CommandHandler handler;
    int store_pair = -1; // index of the fields that repeat the identity's account and store; -1 = none
};

class CommandTable {
public:
    void add(int command, CommandSpec entry) { commands_.insert(command, entry); }
    const CommandSpec* find(int command) const {
        const auto it = commands_.constFind(command);
        return it == commands_.cend() ? nullptr : &*it;
    }

private:
    QHash<int, CommandSpec> commands_;
};

// The table with every subsystem's commands.
const CommandTable& command_table();

// Refusals the front desk shows as they are.
inline const QString kWrongStoreMessage = QStringLiteral("门店身份不符");
inline const QString kMalformedRequestMessage = QStringLiteral("请求格式错误");
inline const QString kReadFailedMessage = QStringLiteral("读取失败");
inline const QString kWriteFailedMessage = QStringLiteral("写入失败");
inline const QString kSettingFailedMessage = QStringLiteral("设置写入失败");

// One of the fixed shop tables.
const TableDefinition& shop_table(const QString& name);

// One record of the given fields holding the given values.
RecordSet single_row(const QStringList& fields, const QStringList& values);

// The request's own store, as the condition of a statement.
QList<FieldValue> store_of(const CommandContext& context);
// The store's rows of the given fields whose first field is not empty; refused when the read fails.
CommandResult named_store_rows(CommandContext& context, const TableDefinition& table, const QStringList& fields);
// A new row of the store: the given values, every other field empty.
bool insert_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values);
// One row per store: the store's row is updated, or made when there is none, so saving again never
// adds a second row. Refused with kSettingFailedMessage when the write fails.
CommandResult set_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values);
