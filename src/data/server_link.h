#pragma once
// The road of every server exchange: catalogue entry and named values -> request text -> keyword
// filter -> packet -> server client -> reply header and record set. Failures come back as values with
// the text the operator is to be shown; this layer shows nothing itself.
#include "core/result.h"
#include "data/store_session.h"
#include "protocol/command_catalogue.h"
#include "protocol/record_set.h"
#include "protocol/wire_codec.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <functional>

inline const QString kConnectFailedMessage =
    QStringLiteral("服务器连接失败！请检查您的网络，如宽带故障，请重启软件，会自动进入断网模式");
// The operation in hand when the link failed was kept in the offline queue (its outcome on the server
// may be unknown) and completed offline.
inline const QString kSavedOfflineNotice =
    QStringLiteral("网络中断，本次操作已保存，将在恢复连接后同步。软件已转入断网模式。");

// The request text of a command: the session's identity fields and the given values by field name.
QString request_text(const StoreSession& session, int command, const NamedFields& values = {});

// The same, refused with the message naming the field when a value would change the field split or
// breaks its field's rule (field_value_refusal: the server's own check).
Result<QString> checked_request_text(const StoreSession& session, int command, const NamedFields& values = {});

// A new write's request id: the time in milliseconds first, then random, so that the ids the desks of a
// store give one after another sort one after another and the server files each beside the last, not
// on a page of its own.
QByteArray new_request_id();

// The desk keeps one connection to the server, opened by the first exchange that needs it and reused
// by every exchange after; stores never open or close it.

// Opens the connection anew: closes any open one, then two tries 100 ms apart (window events run in
// between). Start-up's check that the server answers.
Result<void> connect_server();
// Closes the connection; the next exchange opens a new one.
void disconnect_server();
// The server answers: the kept connection is open, or opens as connect_server() opens it. For an
// operation that works only online; the desk's mode stays as it is.
Result<void> reach_server();

// One packet and its whole reply on the kept connection, opened when it is not, the wait ending by
// `due`. A kept connection that turns out to have dropped (the server restarted, an idle close, a
// reset) is opened again once and the same packet sent again: its request id makes a write apply
// once. False (the connection closed) when no whole reply came.
bool exchange_on_link(const WireValues& packet, WireValues& reply, QDeadlineTimer due);

// Checks the reply and resends (a few times at most) while it is short; splits a full reply into the
// four header texts and the record set bytes. The outputs are cleared before every try.
bool request_record_set_retry(WireValues& reply, QStringList& header_texts, int, QByteArray& parsed);

// A query: filters, sends, waits, opens the reply in record_set_object(). A failure when the text
// was refused, the link failed or the server's status is not OK; after a resend the failure carries
// the resend's notice for the window to tell.
Result<RecordSet> request_record_set(StoreSession& session, int command, const NamedFields& values = {});
// The same for a request text made elsewhere (the wire's own tests).
Result<RecordSet> request_record_set(StoreSession& session, const QString& request_text);
// A write whose rows are not read back; applied when the server's status says so.
Result<void> send_without_reply(StoreSession& session, int command, const NamedFields& values = {});

// Every page of a paged list (command::member_page and the like), in order: 偏移 from 0, then as each
// reply names the next page, until one names none.
Result<void> read_pages(StoreSession& session, int command, const NamedFields& values,
                        const std::function<void(const RecordSet&)>& page);

// A failed connection or an exchange left without a reply switches the session to offline mode for
// the rest of the run. The listener hears of it with an empty notice as it happens, and with
// kSavedOfflineNotice once the operation in hand has been completed offline.
void set_offline_listener(std::function<void(const QString& notice)> listener);
void tell_saved_offline();

// On (true) while the desk waits on the link, off again when the wait ends; the shell shows it.
void set_busy_indicator(std::function<void(bool busy)> indicator);

// Runs one operation of a store on the session's road. When the link fails before any of its writes
// went out, the desk is offline from then on and the operation runs once more, on the offline road.
// (Writes that went out unanswered are kept by WriteOperation itself.) Only for an operation that
// commits at most once.
template <class Operation>
auto run_with_offline_fallback(StoreSession& session, Operation&& operation) -> decltype(operation()) {
    const bool was_online = !session.offline;
    auto result = operation();
    if (result || !was_online || !session.offline)
        return result;
    result = operation();
    if (result)
        tell_saved_offline();
    return result;
}

// When the server answers kLoginNeededMessage (the session was idle too long, or its operator was
// changed or deleted), the logged-in operator is asked to log in again here, and the request is sent
// once more under the new session. True when the operator did; the shell installs the login window.
void set_session_renewal(std::function<bool(StoreSession&)> renew);

// The writes of one operation: online they reach the server as one unit applied in one transaction;
// offline they go into the offline queue as one entry. A refused text sends nothing.
class WriteOperation {
public:
    explicit WriteOperation(StoreSession& session) : session_(session), began_online_(!session.offline) {}
    // A value that would change the field split makes the commit fail with its message, sending nothing.
    void add(int command, const NamedFields& values = {});
    // A request text made elsewhere (the wire's own tests).
    void add_text(const QString& text) { texts_.append(text); }
    // Local-file work (mirrors, offline rows) that runs only once the writes were applied or queued.
    void after_commit(std::function<void()> step) { after_commit_.append(std::move(step)); }
    bool empty() const { return texts_.isEmpty() && after_commit_.isEmpty() && refusal_.isEmpty(); }
    StoreSession& session() const { return session_; }
    // Sends (or queues) what is buffered, then runs the local steps. On a failure nothing was applied
    // and no local step ran. When the link fails on the way (sent or not), the writes are queued under
    // the request id they went out with, the desk goes offline and the operation counts as done.
    Result<void> commit();
    // Online, once committed: the rows of the last request, read in the same transaction (an
    // operation may end with a query of what its writes left). Empty offline.
    const RecordSet& last_reply() const { return last_reply_; }

private:
    StoreSession& session_;
    bool began_online_; // the link may fail in a read while the operation is being put together
    QStringList texts_;
    QString refusal_; // the first value refused by add()
    QList<std::function<void()>> after_commit_;
    RecordSet last_reply_;
};
