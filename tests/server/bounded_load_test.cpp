// The server's memory and connections stay bounded under clients that never read, half-send frames,
// trickle, or open more connections than the cap; other front desks are served meanwhile.
#include "wire_connection.h"

#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <vector>

namespace {
// The tests take their time limits from this value: half of it (500 ms) counts as closed at once,
// and the trickle test waits at most 3000 ms longer than it.
constexpr int kFrameTimeoutMs = 1000;
constexpr int kMaxConnections = 16;

// Resident memory from the VmRSS line of /proc: "VmRSS:   12345 kB" loses its first six
// characters, is trimmed and split at the space, and gives 12345. The result is -1 when the file
// cannot be opened or has no such line, as after the process has ended.
qint64 resident_kib(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Seconds of CPU the process used so far.
double cpu_seconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The second field is the program's name in parentheses, which may itself hold spaces or
    // parentheses, so counting starts after the last ")" and its space. Index 0 is then the third
    // field of the line, and 11 and 12 are user and system time in clock ticks: at 100 ticks a
    // second, 25 and 5 give 0.3.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// A raw socket that sends what it is told and reads nothing.
class RawClient {
public:
    // The kernel completes the connection from the listen queue, so a connected client need not
    // have been accepted by the server yet. When connecting fails, open_ stays false and send()
    // refuses.
    explicit RawClient(quint16 port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        open_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // The object owns its descriptor, so the tests keep lists of clients as unique_ptr: a growing
    // vector then moves pointers and leaves the sockets alone.
    ~RawClient() { ::close(socket_); }
    // The socket blocks, so true means that the kernel took all the bytes, not that the server
    // read them. MSG_NOSIGNAL turns a write to a closed link into a false result where SIGPIPE
    // would end the test program.
    bool send(const QByteArray& bytes) {
        return open_ && ::send(socket_, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
    }
    // True when some of a reply came within the time given.
    bool answered_within(int ms) {
        pollfd watched{socket_, POLLIN, 0};
        char byte;
        // A closed link also wakes poll(), but recv() then gives 0, so a close is not taken for an
        // answer. MSG_PEEK leaves the byte in the queue.
        return ::poll(&watched, 1, ms) > 0 && ::recv(socket_, &byte, 1, MSG_PEEK) > 0;
    }
    // True when the server closed the link within the time given.
    bool closed_within(int ms) {
        pollfd watched{socket_, POLLIN, 0};
        QElapsedTimer timer;
        timer.start();
        // Data that arrives is read and dropped, and the wait goes on with the time that remains,
        // so a reply before the close does not end the loop.
        while (timer.elapsed() < ms) {
            if (::poll(&watched, 1, int(ms - timer.elapsed())) <= 0)
                return false;
            char buffer[4096];
            const ssize_t got = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
            // A reset counts as a close too: TCP sends one when a socket is closed while received
            // bytes are still unread, which is likely when a frame is refused midway.
            if (got == 0 || (got < 0 && errno == ECONNRESET))
                return true;
        }
        return false;
    }

private:
    int socket_;
    bool open_ = false;
};

class BoundedLoad : public testing::Test {
protected:
    void SetUp() override {
        test_application();
        // The server is a process of its own and inherits these variables, so they must be set
        // before start(). They are removed before the assertion, which would leave SetUp at once
        // on failure and let them reach later tests. Tests that restart the server set just the
        // variable they need.
        qputenv("QELMAR_SERVER_FRAME_TIMEOUT_MS", QByteArray::number(kFrameTimeoutMs));
        qputenv("QELMAR_SERVER_MAX_CONNECTIONS", QByteArray::number(kMaxConnections));
        const bool started = server_.start();
        qunsetenv("QELMAR_SERVER_FRAME_TIMEOUT_MS");
        qunsetenv("QELMAR_SERVER_MAX_CONNECTIONS");
        ASSERT_TRUE(started);
        ASSERT_TRUE(log_in_test_store(server_));
    }
    // Tests that have already disconnected come through here a second time.
    void TearDown() override { disconnect_server(); }

    static WireValues packet(int command) {
        return make_request_packet(request_text(program_session(), command), program_session().token);
    }
    // The frame of a logged-in desk's batch of one log line, `size` bytes in all.
    static QByteArray large_batch(qsizetype size) {
        const QString line = log_line(QString(), QStringLiteral("0"), program_session().account, program_session().store);
        // The frame around an empty action is measured first, and the rest is filled with
        // characters counted as two bytes each: with 1000 bytes left, 500 characters are added. An
        // odd remainder leaves the frame one byte short.
        const qsizetype empty = frame_payload(encode_values(make_batch_packet({line}, program_session().token))).size();
        const QString action((size - empty) / 2, QChar(u'长'));
        QByteArray frame = frame_payload(encode_values(make_batch_packet(
            {log_line(action, QStringLiteral("0"), program_session().account, program_session().store)},
            program_session().token)));
        return frame;
    }
    // A query of another front desk, answered OK within the time given.
    bool served_within(int ms) const {
        // The time covers connecting as well as the exchange. It is compared only afterwards, so a
        // slow reply fails the check but is not cut off.
        QElapsedTimer timer;
        timer.start();
        const bool ok = reply_ok(WireConnection(server_.port()).exchange(packet(command::staff_names)));
        return ok && timer.elapsed() < ms;
    }

    // Each test gets its own fixture object and so its own server process; limits and memory use
    // do not carry over.
    TestServer server_;
};
} // namespace

TEST_F(BoundedLoad, AClientThatNeverReadsHoldsOneReplyInTheServer) {
    const QString name(20000, QChar(u'长'));
    QList<QStringList> members;
    for (int i = 0; i < 200; ++i)
        members << QStringList{QStringLiteral("M%1").arg(i), name, program_session().account, program_session().store};
    ASSERT_TRUE(server_.insert_rows(table_names::members,
                                    {QStringLiteral("卡号"), QStringLiteral("客户姓名"), kAccountField, kStoreField}, members));
    // Taken after the members are stored, so that the memory used for inserting them is not
    // counted as growth.
    const qint64 before = resident_kib(server_.process_id());
    RawClient greedy(server_.port());
    const QByteArray request = frame_payload(encode_values(make_request_packet(
        request_text(program_session(), command::member_page, {{kPageOffsetField, QStringLiteral("0")}}),
        program_session().token)));
    // If all 60 replies were kept, they would come to about 240 MiB, far over the 64 allowed
    // below.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(greedy.send(request));
    // Gives the server time to work on the requests; measured right away, the memory might not
    // have grown yet and the check would prove nothing.
    QThread::msleep(1500);
    EXPECT_TRUE(served_within(100));
    const qint64 grown_mib = (resident_kib(server_.process_id()) - before) / 1024;
    EXPECT_LT(grown_mib, 64) << "each unread reply is about 4 MiB";
}

TEST_F(BoundedLoad, HalfSentFramesAndTricklesAreClosedAfterTheFrameTimeLimit) {
    std::vector<std::unique_ptr<RawClient>> halves;
    // A logged-in desk's batch of 16 MiB less a little, of which a quarter is sent.
    const QByteArray batch = large_batch(16 * 1024 * 1024 - 1024);
    // Eight clients with 4 MiB each leave 32 MiB in frames that never become whole.
    for (int i = 0; i < 8; ++i) {
        halves.push_back(std::make_unique<RawClient>(server_.port()));
        ASSERT_TRUE(halves.back()->send(batch.first(4 * 1024 * 1024)));
    }
    RawClient trickle(server_.port());
    ASSERT_TRUE(trickle.send(QByteArray::fromHex("00000064"))); // 100 bytes announced
    QElapsedTimer timer;
    timer.start();
    bool trickle_closed = false;
    // Each round sends one byte and waits up to 200 ms, so about 20 bytes go out in the 4000 ms at
    // most. The announced 100 are not reached, and the close cannot come from a finished frame.
    while (!trickle_closed && timer.elapsed() < kFrameTimeoutMs + 3000) {
        trickle.send(QByteArray(1, 'x'));
        trickle_closed = trickle.closed_within(200);
    }
    EXPECT_TRUE(trickle_closed) << "a byte now and then does not keep a frame open";
    // The lower bound shows that the link was closed for the time limit and not refused earlier
    // for its content.
    EXPECT_GE(timer.elapsed(), kFrameTimeoutMs);
    for (auto& half : halves)
        EXPECT_TRUE(half->closed_within(3000));
    EXPECT_TRUE(served_within(100));
}

TEST_F(BoundedLoad, LargeFramesWithoutALiveSessionAreClosedAtOnce) {
    // The first case announces 0x00ffffff, or 16777215 bytes, and follows with filler that is no
    // request. The other two are well-formed batches whose token is empty or unknown.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no request", QByteArray::fromHex("00ffffff") + QByteArray(128 * 1024, 'x')},
        {"no token", frame_payload(encode_values(make_batch_packet({QString(40000, QChar(u'长'))}, {})))},
        {"unknown token", frame_payload(encode_values(make_batch_packet({QString(40000, QChar(u'长'))}, QStringLiteral("0123"))))},
    };
    for (const auto& c : cases) {
        RawClient large(server_.port());
        // The result is not checked, since the server may close the link while bytes are still
        // being sent. A frame shorter than 100 KiB goes out whole.
        large.send(c.bytes.left(100 * 1024));
        QElapsedTimer timer;
        timer.start();
        // Waiting only half the frame time limit tells a refusal on sight from a frame that merely
        // timed out.
        EXPECT_TRUE(large.closed_within(kFrameTimeoutMs / 2)) << c.what;
        EXPECT_LT(timer.elapsed(), kFrameTimeoutMs / 2) << c.what;
    }
    // Small frames are served as ever, and so is a large one of a logged-in desk.
    WireConnection desk(server_.port());
    EXPECT_TRUE(reply_ok(desk.exchange(packet(command::staff_names))));
    // Nothing was sent on this link before, so the session can be known only from the token in the
    // large frame itself.
    WireConnection writer(server_.port());
    const auto batch = writer.exchange(make_batch_packet(
        {log_line(QString(40000, QChar(u'长')), QStringLiteral("0"), program_session().account, program_session().store)},
        program_session().token));
    EXPECT_TRUE(reply_ok(batch)) << "a large batch of a logged-in desk is taken on a fresh connection";
}

TEST_F(BoundedLoad, BytesOfIncompleteFramesAreCappedOverAllConnections) {
    disconnect_server();
    // The limit is passed through the environment, which a running process does not see change,
    // hence the restart.
    server_.stop();
    qputenv("QELMAR_SERVER_MAX_INCOMPLETE_FRAMES_MIB", "10");
    const bool started = server_.start();
    qunsetenv("QELMAR_SERVER_MAX_INCOMPLETE_FRAMES_MIB");
    ASSERT_TRUE(started); // the session lives on in the database
    const QByteArray batch = large_batch(8 * 1024 * 1024);
    RawClient first(server_.port());
    ASSERT_TRUE(first.send(batch.first(6 * 1024 * 1024)));
    // The first client's bytes should be counted before the second sends, or it would be open
    // which of the two goes past the cap: 6 MiB fit within 10, 6 + 6 = 12 do not.
    QThread::msleep(200);
    RawClient second(server_.port());
    second.send(batch.first(6 * 1024 * 1024));
    EXPECT_TRUE(second.closed_within(kFrameTimeoutMs / 2)) << "past the cap";
    EXPECT_FALSE(first.closed_within(100)) << "within the cap";
    EXPECT_TRUE(served_within(100));
    // The first one's bytes are free again once the frame is whole and answered.
    EXPECT_TRUE(first.send(batch.mid(6 * 1024 * 1024)));
    EXPECT_TRUE(first.answered_within(5000));
    // A third client with 6 MiB fits only if the first one's 6 MiB were given back.
    RawClient third(server_.port());
    EXPECT_TRUE(third.send(batch.first(6 * 1024 * 1024)));
    EXPECT_FALSE(third.closed_within(300));
}

TEST_F(BoundedLoad, HalfSentFramesTakeNoMoreMemoryThanTheCapAndAFixedMargin) {
    disconnect_server();
    server_.stop();
    constexpr int kCapMib = 64;
    qputenv("QELMAR_SERVER_MAX_INCOMPLETE_FRAMES_MIB", QByteArray::number(kCapMib));
    const bool started = server_.start();
    qunsetenv("QELMAR_SERVER_MAX_INCOMPLETE_FRAMES_MIB");
    ASSERT_TRUE(started);
    EXPECT_TRUE(served_within(3000));
    const qint64 before = resident_kib(server_.process_id());
    // Just past half of each frame: a buffer that doubled would take twice what came.
    const QByteArray batch = large_batch(8 * 1024 * 1024);
    std::vector<std::unique_ptr<RawClient>> halves;
    // Fourteen clients with 4 MiB and 64 KiB each send about 57 MiB, which stays under the cap of
    // 64. Held at twice that size it would be about 114 MiB, over the limit of 64 + 32 = 96.
    for (int i = 0; i < kMaxConnections - 2; ++i) {
        halves.push_back(std::make_unique<RawClient>(server_.port()));
        halves.back()->send(batch.first(4 * 1024 * 1024 + 64 * 1024));
    }
    EXPECT_TRUE(served_within(3000));
    // The most the server held while it took in what was sent, once that stopped growing.
    qint64 most = 0;
    QElapsedTimer timer;
    timer.start();
    // Ends after ten samples in a row without a new maximum, about half a second, or after five
    // seconds. Samples of 100, 120 and 110 leave the maximum at 120 and the count at 1.
    for (int steady = 0; steady < 10 && timer.elapsed() < 5000; QThread::msleep(50)) {
        const qint64 now = resident_kib(server_.process_id());
        steady = now > most ? 0 : steady + 1;
        most = std::max(most, now);
    }
    EXPECT_LT((most - before) / 1024, kCapMib + 32) << "MiB while the halves are held";
    halves.clear();
    EXPECT_TRUE(served_within(3000));
}

TEST_F(BoundedLoad, ConnectionsPastTheCapAreClosedAtOnceAndTheRestServed) {
    disconnect_server(); // the front desk's own link would count
    QThread::msleep(100);
    std::vector<std::unique_ptr<WireConnection>> open;
    for (int i = 0; i < kMaxConnections - 1; ++i) {
        open.push_back(std::make_unique<WireConnection>(server_.port()));
        ASSERT_TRUE(reply_ok(open.back()->exchange(packet(command::staff_names)))) << i;
    }
    // Room for one more only.
    EXPECT_TRUE(served_within(3000));
    {
        // The probe's connection above counts until the server has seen it close.
        std::unique_ptr<WireConnection> filling;
        // A refused candidate is dropped and tried again after 100 ms, for about three seconds in
        // all. The one that is served is the sixteenth open connection and fills the cap.
        for (int tries = 0; tries < 30 && !filling; ++tries) {
            auto candidate = std::make_unique<WireConnection>(server_.port());
            if (reply_ok(candidate->exchange(packet(command::staff_names))))
                filling = std::move(candidate);
            else
                QThread::msleep(100);
        }
        ASSERT_TRUE(filling);
        // This client sends nothing, so the close can only be the server's answer to the
        // connection itself.
        RawClient past(server_.port());
        EXPECT_TRUE(past.closed_within(3000));
        EXPECT_TRUE(reply_ok(open.front()->exchange(packet(command::staff_names))));
    }
    // The server counts a connection free once it has seen it close.
    bool served = false;
    for (int tries = 0; tries < 30 && !served; ++tries) {
        QThread::msleep(100);
        served = served_within(3000);
    }
    EXPECT_TRUE(served) << "accepted again once one closed";
}

TEST_F(BoundedLoad, OutOfDescriptorsTheServerKeepsServingWithoutSpinningAndAcceptsAgain) {
    const qint64 pid = server_.process_id();
    // Opened before the limit drops, so it already has its descriptor and must go on working.
    WireConnection kept(server_.port());
    ASSERT_TRUE(reply_ok(kept.exchange(packet(command::staff_names))));
    const auto open_descriptors = QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::System).size();
    rlimit usual{};
    ASSERT_EQ(::prlimit(pid_t(pid), RLIMIT_NOFILE, nullptr, &usual), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so that the usual value can
    // be set again without special rights.
    const rlimit few{rlim_t(open_descriptors + 4), usual.rlim_max};
    ASSERT_EQ(::prlimit(pid_t(pid), RLIMIT_NOFILE, &few, nullptr), 0);
    // The kernel can complete these connections although the server has no descriptor to accept
    // them with. They then wait in the listen queue and keep the listening socket ready, which is
    // where a plain accept loop would spin.
    std::vector<std::unique_ptr<RawClient>> flood;
    for (int i = 0; i < 12; ++i)
        flood.push_back(std::make_unique<RawClient>(server_.port()));
    QThread::msleep(300);
    const double cpu_before = cpu_seconds(pid);
    QThread::msleep(1000);
    // Over the one second measured, a busy loop would use close to 1.0 seconds of CPU.
    EXPECT_LT(cpu_seconds(pid) - cpu_before, 0.3) << "no busy loop while out of descriptors";
    EXPECT_TRUE(reply_ok(kept.exchange(packet(command::staff_names)))) << "open links are served meanwhile";
    flood.clear();
    ASSERT_EQ(::prlimit(pid_t(pid), RLIMIT_NOFILE, &usual, nullptr), 0);
    QThread::msleep(300);
    EXPECT_TRUE(served_within(1000)) << "accepted again once descriptors are free";
}
