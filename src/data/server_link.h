#pragma once
// The road of every server exchange: request text -> keyword filter -> packet -> server client ->
// reply header and record set.
#include "data/record_set.h"
#include "data/wire_codec.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

inline const QString kConnectFailedMessage =
    QStringLiteral("服务器连接失败！请检查您的网络，如宽带故障，请重启软件，会自动进入断网模式");

// Account, store, account, store: the identity fields most requests start with.
QStringList identity_fields();
// "{" command "}{" field "}{" ... "}"
QString build_request_text(int command, const QStringList& fields);

// Closes any open connection, then two tries 100 ms apart (window events run in between).
bool connect_server();
void disconnect_server();

// Checks the reply and resends (a few times at most) while it is short; splits a full reply into the
// four header texts and the record set bytes. The outputs are cleared before every try.
bool request_record_set_retry(WireValues& reply, QStringList& header_texts, int, QByteArray& parsed);

// A query: connects when needed, filters, sends, waits, opens the reply in record_set_object().
// nullopt when the text was refused, the link failed or the server's status is not OK
// (last_reply_message() tells why).
std::optional<RecordSet> request_record_set(const QString& request_text);
// A write whose rows are not read back; true only when the server's status says it was applied.
bool send_without_reply(const QString& request_text);
// One query on a connection of its own: connects, asks, disconnects.
std::optional<RecordSet> query_once(const QString& request_text);
QString last_reply_message();
// After a failed request or commit: shows why, unless the operator was told already (the keyword
// filter showed the word, the connect routine its message, or an earlier report). Offline the reason
// is the failed write of the offline queue.
void report_request_failure();

// The writes of one operation: online they reach the server as one unit applied in one transaction;
// offline they go into the offline queue in one write. A refused text sends nothing.
class WriteOperation {
public:
    void add(const QString& request_text) { texts_.append(request_text); }
    void add(int command, const QStringList& fields) { add(build_request_text(command, fields)); }
    // Local-file work (mirrors, offline rows) that runs only once the writes were applied or queued.
    void after_commit(std::function<void()> step) { after_commit_.append(std::move(step)); }
    bool empty() const { return texts_.isEmpty() && after_commit_.isEmpty(); }
    // Sends (or queues) what is buffered, then runs the local steps; false when anything was refused,
    // nothing then applied and no local step run.
    bool commit();

private:
    QStringList texts_;
    QList<std::function<void()>> after_commit_;
};
