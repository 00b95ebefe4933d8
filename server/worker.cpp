/*
 * Runs one thread's epoll loop over a shared listening socket, an eventfd and the connections this
 * thread accepted. Received bytes gather in the connection's reader, whole frames become requests,
 * and a reply is queued and written as far as the socket takes it. Password work and, when there
 * is a writer, writes go to other threads; their results come back through two boxes that raise
 * the eventfd, so connections are touched by the worker's thread alone while it runs. A connection
 * has one request in progress at a time. The limits on connections and held bytes are atomic
 * counters given by the caller.
 */
#include "server/worker.h"

#include "server/dispatcher.h"
#include "server/sessions.h"

#include <QDateTime>
#include <QDebug>
#include <algorithm>
#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {
// Event ids 0 and 1 are taken by the listener and the eventfd, so a connection's id must never be
// one of them.
constexpr quint64 kListenerId = 0;
constexpr quint64 kWakeId = 1;

qint64 now_ms() { return QDateTime::currentMSecsSinceEpoch(); }

// Both the length of the pause and the epoll_wait timeout during it, so that the loop wakes about
// when the pause ends.
constexpr qint64 kAcceptPauseMs = 100;

// What one connection's reader may take whatever the others hold: a frame that needs no session and
// one read more. So large frames filling the cap never keep a desk's small requests out; these are
// the fixed margin over the cap, bounded by the connection cap.
constexpr qint64 kAlwaysTakenBytes = 2 * kMaxFrameBytesWithoutSession;

// Every worker watches the pool's one listening socket; a new connection wakes one of them, an idle
// one first, not all.
void watch_listener(int poller, int listener) {
    // The kernel takes EPOLLEXCLUSIVE with EPOLL_CTL_ADD only, not with a later MOD; so a pause
    // removes the listener and this function adds it again.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLEXCLUSIVE;
    event.data.u64 = kListenerId;
    ::epoll_ctl(poller, EPOLL_CTL_ADD, listener, &event);
}

// Level-triggered: bytes left unread in the socket are reported again by the next wait, so a
// handler may stop after one read.
void watch(int poller, int socket, quint64 id, quint32 events, int operation) {
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    ::epoll_ctl(poller, operation, socket, &event);
}

// The address without the port, so that connections from one host share one count in by_address.
QString peer_of(int socket) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return QStringLiteral("?");
    char text[INET6_ADDRSTRLEN] = {};
    const void* where = address.ss_family == AF_INET6
                            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr)
                            : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&address)->sin_addr);
    ::inet_ntop(address.ss_family, where, text, sizeof text);
    return QString::fromLatin1(text);
}
} // namespace

void PreparedBox::put(quint64 connection, Request request) {
    {
        std::lock_guard guard(mutex_);
        requests_.emplace_back(connection, std::move(request));
    }
    // Raised after the request is in the box, so the woken worker finds it. Several raises before
    // a read merge into one wake-up, which is why take empties the whole box.
    const quint64 one = 1;
    [[maybe_unused]] ssize_t written = ::write(wake_fd_, &one, sizeof one);
}

std::vector<std::pair<quint64, Request>> PreparedBox::take() {
    std::lock_guard guard(mutex_);
    return std::exchange(requests_, {});
}

// replies_ and prepared_ receive wake_'s descriptor, so wake_ must be declared before them in the
// class: members are initialised in the order of declaration.
Worker::Worker(int listener, const ConnectionLimits& limits, GroupWriter* writer, HashPool* hashes)
    : listener_(listener), limits_(limits), writer_(writer), hashes_(hashes), poller_(::epoll_create1(EPOLL_CLOEXEC)),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), replies_(wake_), prepared_(wake_) {
    watch_listener(poller_, listener_);
    watch(poller_, wake_, kWakeId, EPOLLIN, EPOLL_CTL_ADD);
}

Worker::~Worker() {
    // The thread is joined first, as it would otherwise still use the connections closed below.
    // Closing them one by one gives their shares back to the shared limits.
    stop();
    while (!connections_.empty())
        close_connection(connections_.begin()->first);
    ::close(poller_);
    ::close(wake_);
}

void Worker::stop() {
    stopping_ = true;
    // Without this the thread could sleep in epoll_wait until its timeout before it sees
    // stopping_.
    const quint64 one = 1;
    [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
}

bool Worker::start(const StorageConfig& config, QString* error) {
    std::promise<QString> opened;
    std::future<QString> outcome = opened.get_future();
    // The storage is opened on the thread that will use it, because a QtSql connection belongs to
    // the thread that created it. start blocks on the future until the outcome is known; an empty
    // text means success.
    thread_ = std::thread([this, config, opened = std::move(opened)]() mutable {
        QString why;
        std::unique_ptr<Storage> storage = Storage::open(config, &why);
        opened.set_value(storage ? QString() : why);
        if (storage)
            run(*storage);
    });
    const QString why = outcome.get();
    if (error)
        *error = why;
    return why.isEmpty();
}

void Worker::run(Storage& storage) {
    epoll_event events[64];
    while (!stopping_) {
        // The timeout keeps the idle sweep below going when no event comes.
        const int count = ::epoll_wait(poller_, events, 64, accept_paused_until_ms_ ? int(kAcceptPauseMs) : 1000);
        if (accept_paused_until_ms_ && now_ms() >= accept_paused_until_ms_)
            resume_accepting();
        for (int i = 0; i < count && !stopping_; ++i) {
            const quint64 id = events[i].data.u64;
            if (id == kListenerId)
                accept_connection();
            else if (id == kWakeId)
                deliver_answers(storage);
            else
                serve_event(storage, id, events[i].events);
        }
        close_idle_connections();
    }
}

// One connection per wake-up: the listener stays ready while more wait, and the other workers get
// their share of a burst.
void Worker::accept_connection() {
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket < 0) {
        // With these errors the connection stays queued and the listener stays ready, so going on
        // would spin the loop.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            pause_accepting();
        return; // EAGAIN: another worker took it; a connection that failed on its way in is gone
    }
    short_of_descriptors_ = false;
    const QString peer = peer_of(socket);
    if (!limits_.by_address->take(peer)) {
        ::close(socket);
        return;
    }
    // Counted first and checked after, so two workers cannot both take the last place. With a cap
    // of 100, the one that reads 99 stays; the one that reads 100 takes its count back.
    if (limits_.open_connections->fetch_add(1) >= limits_.max_connections) {
        limits_.open_connections->fetch_sub(1);
        limits_.by_address->give_back(peer);
        limits_.by_address->log_refusal(peer, QStringLiteral("connection cap %1 reached").arg(limits_.max_connections));
        ::close(socket);
        return;
    }
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Ids are not reused as socket numbers are, so a late answer for a closed connection finds
    // nothing instead of reaching its successor.
    const quint64 id = next_id_++;
    Connection& connection = connections_[id];
    connection.socket = socket;
    connection.active_ms = connection.connected_ms = now_ms();
    connection.peer = peer;
    watch(poller_, socket, id, connection.watched, EPOLL_CTL_ADD);
}

void Worker::pause_accepting() {
    if (accept_paused_until_ms_)
        return;
    // One warning per shortage: the flag outlasts repeated pauses and is cleared by the next
    // successful accept.
    if (!short_of_descriptors_)
        qWarning().noquote() << "out of descriptors: new connections wait until some close";
    short_of_descriptors_ = true;
    ::epoll_ctl(poller_, EPOLL_CTL_DEL, listener_, nullptr);
    accept_paused_until_ms_ = now_ms() + kAcceptPauseMs;
}

void Worker::resume_accepting() {
    // Cleared before the accept below, which may run short again: pause_accepting returns early
    // while a pause is set, and the listener would stay watched.
    accept_paused_until_ms_ = 0;
    watch_listener(poller_, listener_);
    accept_connection();
}

void Worker::update_watch(quint64 id) {
    Connection& connection = connections_.at(id);
    // May be 0 while the server works on a request; epoll still reports EPOLLHUP and EPOLLERR
    // then.
    const quint32 wanted = (connection.reads() ? quint32(EPOLLIN) : 0) | (connection.outgoing.isEmpty() ? 0 : quint32(EPOLLOUT));
    if (wanted != connection.watched) {
        connection.watched = wanted;
        watch(poller_, connection.socket, id, wanted, EPOLL_CTL_MOD);
    }
}

void Worker::serve_event(Storage& storage, quint64 id, quint32 events) {
    const auto found = connections_.find(id);
    if (found == connections_.end())
        return; // closed since the report
    Connection& connection = found->second;
    // flush may have closed the connection, and the reference above is dead then.
    if ((events & EPOLLOUT) && !flush(id))
        return;
    // A hang-up or error is read as well: recv then yields what is left, 0 or the error, and the
    // last two close the connection.
    if (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
        char buffer[64 * 1024];
        const ssize_t received = ::recv(connection.socket, buffer, sizeof buffer, 0);
        if (received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR)) {
            close_connection(id);
            return;
        }
        if (received > 0) {
            connection.active_ms = now_ms();
            // Set by a frame's first bytes and not renewed by later ones, so a sender that
            // trickles cannot stretch the frame's time limit.
            if (!connection.frame_started_ms)
                connection.frame_started_ms = connection.active_ms;
            connection.reader.append(QByteArrayView(buffer, received));
            if (!count_held_bytes(id))
                return;
        }
    }
    // Needed after EPOLLOUT alone too: once the reply is out, frames already in the reader can be
    // served, and no new bytes need arrive to announce them.
    serve_frames(storage, id);
}

void Worker::serve_frames(Storage& storage, quint64 id) {
    for (;;) {
        // Looked up in each round, since answer_frame can return true although sending the reply
        // closed the connection.
        const auto found = connections_.find(id);
        if (found == connections_.end())
            return;
        Connection& connection = found->second;
        if (!connection.reads()) {
            update_watch(id);
            return;
        }
        if (!admits_next_frame(storage, id))
            return;
        const std::optional<QByteArray> payload = connection.reader.next();
        if (!payload) {
            if (connection.reader.failed())
                drop(id, "oversized frame");
            else
                update_watch(id);
            return;
        }
        // Admission holds for one frame; the next large one has its session looked up again.
        connection.frame_admitted = false;
        connection.framed = true;
        count_held_bytes(id); // less than before: never past the cap
        // The next frame's time starts now when some of it is here already.
        connection.frame_started_ms = connection.reader.holds_bytes() ? now_ms() : 0;
        if (!answer_frame(storage, id, *payload))
            return;
    }
}

bool Worker::count_held_bytes(quint64 id) {
    Connection& connection = connections_.at(id);
    // Only the change since the last count is added. If held is 10,000 and the reader now has
    // 74,000 allocated, 64,000 goes to the shared total; when the reader shrinks, the change is
    // negative and gives bytes back.
    const qint64 grown = connection.reader.allocated_bytes() - connection.held;
    const qint64 total = limits_.incomplete_frame_bytes->fetch_add(grown) + grown;
    // Updated before a possible drop, because close_connection subtracts held from the shared
    // total and must take off exactly what was added.
    connection.held += grown;
    if (grown > 0 && total > limits_.max_incomplete_frame_bytes && connection.held > kAlwaysTakenBytes) {
        drop(id, "the server's bytes of incomplete frames at their cap");
        return false;
    }
    return true;
}

// Lets a large frame gather only for a live session with an operator. False means either that more
// bytes are needed or that the connection is closed; the caller stops in both cases.
bool Worker::admits_next_frame(Storage& storage, quint64 id) {
    Connection& connection = connections_.at(id);
    const std::optional<quint32> size = connection.reader.next_size();
    // An oversized frame is the reader's to refuse.
    if (connection.frame_admitted || !size || qsizetype(*size) <= kMaxFrameBytesWithoutSession ||
        qsizetype(*size) > kMaxFrameBytes)
        return true;
    QByteArrayView head = connection.reader.next_head();
    head = head.first(std::min(head.size(), kMaxFrameBytesWithoutSession));
    const PacketHead read = read_packet_head(head);
    // Waits only while the head is below the limit. A head that has reached it and still shows no
    // token falls through to the drop.
    if (read.read == PacketHead::More && head.size() < kMaxFrameBytesWithoutSession) {
        update_watch(id);
        return false;
    }
    if (read.read == PacketHead::Token && !read.token.isEmpty()) {
        const Session session = load_session(storage, read.token);
        if (session.valid() && !session.operator_name.isEmpty()) {
            // Remembered so that the session is not loaded again for each further piece of this
            // frame.
            connection.frame_admitted = true;
            return true;
        }
    }
    drop(id, "large frame without a live session");
    return false;
}

// False means the connection was dropped. Bytes that do not decode end it, while a decoded packet
// that is no proper request gets an error reply and the connection goes on.
bool Worker::answer_frame(Storage& storage, quint64 id, const QByteArray& payload) {
    const auto packet = decode_values(payload);
    if (!packet) {
        drop(id, "malformed frame");
        return false;
    }
    auto request = read_request(*packet);
    if (!request) {
        send_reply(id, encode_frame(request.error()));
        return true;
    }
    request->source = connections_.at(id).peer;
    // Hashes are worked out off this thread, so that the worker answers other desks meanwhile.
    if (learn_password_work(storage, *request)) {
        wait_for_server(id);
        // The job touches the request and the box, never the connection, which may close
        // meanwhile. The box is a member, so the worker must outlive the jobs it submitted.
        hashes_->submit([request = std::make_shared<Request>(std::move(*request)), box = &prepared_, id] {
            request->passwords->work_out();
            box->put(id, std::move(*request));
        });
        return true;
    }
    answer_request(storage, id, std::move(*request));
    return true;
}

void Worker::answer_request(Storage& storage, quint64 id, Request request) {
    // A request not marked as a write that answer_query gives no reply for goes on below and is
    // run as a write.
    if (!request.writes)
        if (const auto reply = answer_query(storage, request)) {
            send_reply(id, encode_frame(*reply));
            return;
        }
    // With no writer the write runs here, on this worker's own storage, and is answered before the
    // next frame.
    if (!writer_) {
        send_reply(id, encode_frame(apply_write(storage, request)));
        return;
    }
    wait_for_server(id);
    writer_->submit(std::move(request), replies_, id);
}

void Worker::wait_for_server(quint64 id) {
    connections_.at(id).waiting = true;
    update_watch(id);
}

// May close the connection through flush, so callers must not use a reference to it afterwards.
void Worker::send_reply(quint64 id, const QByteArray& frame) {
    connections_.at(id).outgoing.append(frame);
    flush(id);
}

// Writes what the socket takes now, and watches for room for the rest; false when the link broke.
bool Worker::flush(quint64 id) {
    Connection& connection = connections_.at(id);
    while (!connection.outgoing.isEmpty()) {
        // MSG_NOSIGNAL turns a broken link into an error here instead of a SIGPIPE that would end
        // the process.
        const ssize_t sent =
            ::send(connection.socket, connection.outgoing.constData(), connection.outgoing.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EINTR)
                break;
            close_connection(id);
            return false;
        }
        // A send may take part: of 200,000 bytes it may take 150,000, and the other 50,000 stay
        // queued until EPOLLOUT.
        connection.outgoing.remove(0, sent);
    }
    update_watch(id);
    return true;
}

void Worker::drop(quint64 id, const char* why) {
    qWarning().noquote() << "closing connection from" << connections_.at(id).peer << ":" << why;
    close_connection(id);
}

// Gives back what accept_connection and count_held_bytes took. The id is passed by value because
// the destructor hands in a key of the very entry erased here.
void Worker::close_connection(quint64 id) {
    const auto found = connections_.find(id);
    if (found == connections_.end())
        return;
    ::close(found->second.socket); // which also takes it off the poller
    limits_.incomplete_frame_bytes->fetch_sub(found->second.held);
    limits_.by_address->give_back(found->second.peer);
    connections_.erase(found);
    limits_.open_connections->fetch_sub(1);
}

void Worker::deliver_answers(Storage& storage) {
    quint64 count;
    // Reset before the boxes are emptied: a result put in after this read raises the eventfd
    // again. In the other order its signal could be swallowed and the result left lying.
    [[maybe_unused]] ssize_t read = ::read(wake_, &count, sizeof count);
    for (auto& [id, request] : prepared_.take()) {
        const auto found = connections_.find(id);
        if (found == connections_.end())
            continue;
        found->second.waiting = false;
        found->second.active_ms = now_ms();
        answer_request(storage, id, std::move(request));
        // Frames that were already in the reader during the wait cause no socket event, so they
        // are served now. If the request went on to the writer, this returns at once.
        serve_frames(storage, id);
    }
    for (const WriterReply& answer : replies_.take()) {
        const auto found = connections_.find(answer.connection);
        if (found == connections_.end())
            continue; // the front desk left before its answer
        found->second.waiting = false;
        found->second.active_ms = now_ms();
        send_reply(answer.connection, encode_frame(answer.reply));
        serve_frames(storage, answer.connection);
    }
}

void Worker::close_idle_connections() {
    const qint64 now = now_ms();
    // The loop calls this after every wake-up; the connections are walked at most once a second.
    if (now - last_sweep_ms_ < 1000)
        return;
    last_sweep_ms_ = now;
    // Gathered first and dropped after the loop, since drop erases from the map being walked.
    std::vector<std::pair<quint64, const char*>> closing;
    for (const auto& [id, connection] : connections_) {
        if (!connection.reads())
            continue; // the server's turn: its reply is being made or waits to be taken
        // A connection without a whole frame yet is measured from its accept, whatever bytes it
        // sends. Later the current frame's start counts, and the last activity is checked too.
        if (!connection.framed && now - connection.connected_ms > limits_.first_frame_timeout_ms)
            closing.emplace_back(id, "no whole first frame within the time limit");
        else if (connection.frame_started_ms && now - connection.frame_started_ms > limits_.frame_timeout_ms)
            closing.emplace_back(id, "frame not whole within the time limit");
        else if (now - connection.active_ms > limits_.idle_timeout_ms)
            closing.emplace_back(id, "idle time-out");
    }
    for (const auto& [id, why] : closing)
        drop(id, why);
}
