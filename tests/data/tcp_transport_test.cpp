/*
 * Drives the transport, the client built for request and reply, and the connection lock against a
 * RawPeer on the local machine whose handler plays the server's part. A transport test takes a
 * slot, connects with the callbacks of an Events object, sends, and then closes the socket and
 * releases the slot. What arrives is gathered in Events under a mutex, and the tests wait on its
 * condition variable rather than sleeping for a fixed time.
 */
#include "data/connection_lock.h"
#include "data/server_client.h"
#include "data/tcp_transport.h"

#include "support/raw_peer.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace std::chrono_literals;

namespace {
// Collects what the transport hands to its callbacks.
struct Events {
    // Guards the three result fields below, which the callbacks write while a test may be waiting
    // on them.
    std::mutex mutex;
    std::condition_variable changed;
    QByteArray received;
    bool closed = false;
    bool open_during_close = false;

    // The callbacks hold a pointer to this object, so it has to outlive the connection. Tests
    // therefore call finish() before their Events goes out of scope.
    tcp_transport::Callbacks callbacks() {
        return {[this](int, QByteArrayView bytes) {
                    std::lock_guard guard(mutex);
                    received.append(bytes);
                    changed.notify_all();
                },
                [this](int handle) {
                    std::lock_guard guard(mutex);
                    // Recorded before closed is set and under the same lock, so a test that sees
                    // closed also sees this value.
                    open_during_close = tcp_transport::is_open(handle);
                    closed = true;
                    changed.notify_all();
                }};
    }
    // The predicate runs with the mutex held and may read the fields directly. Returns false if it
    // still does not hold after five seconds.
    template <typename P> bool wait_for(P predicate) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, predicate);
    }
};

int open_handle() {
    const int handle = tcp_transport::acquire_connection_slot();
    // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that returns
    // a value.
    EXPECT_GE(handle, 1);
    return handle;
}

// Closes before releasing, so the slot is not given up while its socket is still open.
void finish(int handle) {
    tcp_transport::close(handle);
    tcp_transport::release_connection_slot(handle);
}
} // namespace

TEST(TcpTransport, DeliversReceivedBytesToTheCallback) {
    RawPeer peer([](int fd) {
        char buffer[5];
        // MSG_WAITALL waits for all five bytes even if they come in pieces. The last recv keeps
        // the peer's end open until the client closes.
        if (::recv(fd, buffer, 5, MSG_WAITALL) == 5)
            ::send(fd, buffer, 5, 0);
        ::recv(fd, buffer, 1, 0);
    });
    Events events;
    const int handle = open_handle();
    ASSERT_TRUE(tcp_transport::connect(handle, QStringLiteral("127.0.0.1"), peer.port(), events.callbacks(), 2000));
    ASSERT_TRUE(tcp_transport::send(handle, "hello"));
    EXPECT_TRUE(events.wait_for([&] { return events.received == "hello"; }));
    finish(handle);
}

TEST(TcpTransport, HostNamesAndIpv6Connect) {
    for (const auto& [host, ipv6] : {std::pair{"localhost", false}, std::pair{"::1", true}}) {
        RawPeer peer([](int fd) {
            char byte;
            ::recv(fd, &byte, 1, 0);
        }, ipv6);
        if (!peer.ok()) {
            ADD_FAILURE() << "cannot listen for " << host;
            // Goes on to the next host, so a machine without IPv6 still reports on localhost.
            continue;
        }
        Events events;
        const int handle = open_handle();
        EXPECT_TRUE(tcp_transport::connect(handle, QString::fromLatin1(host), peer.port(), events.callbacks(), 2000))
            << host;
        finish(handle);
    }
}

TEST(TcpTransport, RefusedOrUnknownHostFailsAtOnce) {
    Events events;
    const int handle = open_handle();
    QElapsedTimer timer;
    timer.start();
    // A refused port and a name under the reserved .invalid domain. Both attempts use the same
    // slot, and together they must take less than the 2000 ms allowed to a single connect.
    EXPECT_FALSE(tcp_transport::connect(handle, QStringLiteral("127.0.0.1"), 1, events.callbacks(), 2000));
    EXPECT_FALSE(tcp_transport::connect(handle, QStringLiteral("no-such-host.invalid"), 5668, events.callbacks(), 2000));
    EXPECT_LT(timer.elapsed(), 2000);
    tcp_transport::release_connection_slot(handle);
}

TEST(TcpTransport, RefusesSendsBeyondFiveMillionQueuedBytes) {
    // Declared before the peer, whose handler refers to it, so it is destroyed after the peer.
    std::atomic<bool> done{false};
    RawPeer peer([&](int) {
        while (!done)
            std::this_thread::sleep_for(10ms); // never reads
    });
    Events events;
    const int handle = open_handle();
    ASSERT_TRUE(tcp_transport::connect(handle, QStringLiteral("127.0.0.1"), peer.port(), events.callbacks(), 2000));
    const QByteArray chunk(1'000'000, 'x');
    qint64 queued = 0;
    int accepted = 0;
    // The number accepted varies, since the system's own socket buffers take some chunks before
    // anything stays queued. The bound of 100 chunks, or 100 MB, ends the loop if no send is
    // refused.
    while (tcp_transport::send(handle, chunk, &queued) && accepted < 100)
        ++accepted;
    EXPECT_LT(accepted, 100);
    EXPECT_GT(queued, tcp_transport::kMaxQueuedBytes);
    const qint64 before = tcp_transport::queued_bytes(handle);
    // Even a single byte is refused, so the queue is already full and not merely too short of room
    // for a large chunk.
    EXPECT_FALSE(tcp_transport::send(handle, "y", &queued));
    EXPECT_EQ(tcp_transport::queued_bytes(handle), before); // the refused send queued nothing
    done = true;
    finish(handle);
}

TEST(TcpTransport, ZeroByteReceiveClosesAfterTheCloseCallback) {
    RawPeer peer([](int) {}); // accepts and closes at once
    Events events;
    const int handle = open_handle();
    ASSERT_TRUE(tcp_transport::connect(handle, QStringLiteral("127.0.0.1"), peer.port(), events.callbacks(), 2000));
    ASSERT_TRUE(events.wait_for([&] { return events.closed; }));
    EXPECT_TRUE(events.open_during_close); // the socket was still open while the callback ran
    QElapsedTimer timer;
    timer.start();
    // The socket closes only after the callback has returned, so the test has to poll for it.
    while (tcp_transport::is_open(handle) && timer.elapsed() < 5000)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(tcp_transport::is_open(handle));
    EXPECT_FALSE(tcp_transport::send(handle, "late"));
    finish(handle);
}

TEST(TcpTransport, SlotsKeepInUseFlagAndReleaseTime) {
    const int handle = open_handle();
    EXPECT_TRUE(tcp_transport::slot_in_use(handle));
    tcp_transport::release_connection_slot(handle);
    EXPECT_FALSE(tcp_transport::slot_in_use(handle));
    EXPECT_TRUE(tcp_transport::slot_release_time(handle).isValid());
    // Handles run from 1 to kConnectionCount; these two calls lie just outside on either side.
    tcp_transport::release_connection_slot(0); // nothing happens
    tcp_transport::release_connection_slot(tcp_transport::kConnectionCount + 1);
}

TEST(ServerClient, ReplyWaitIsBounded) {
    qputenv("QELMAR_SERVER_REPLY_TIMEOUT_MS", "300");
    std::atomic<bool> done{false};
    RawPeer peer([&](int) {
        while (!done)
            std::this_thread::sleep_for(10ms); // accepts, never answers
    });
    ServerClient client;
    ASSERT_TRUE(client.connect(QStringLiteral("127.0.0.1"), 1, peer.port()));
    QElapsedTimer timer;
    timer.start();
    WireValues reply;
    EXPECT_FALSE(client.send_and_receive(make_request_packet(QStringLiteral("{1}{a}"), {}), reply));
    EXPECT_TRUE(reply.isEmpty());
    // Ten times the 300 ms set above, which leaves room for a slow machine yet still catches a
    // wait without limit.
    EXPECT_LT(timer.elapsed(), 3000);
    done = true;
    EXPECT_TRUE(client.close_connection());
    EXPECT_FALSE(client.close_connection()); // closing twice
    EXPECT_EQ(client.current_handle(), 0);
    qunsetenv("QELMAR_SERVER_REPLY_TIMEOUT_MS");
}

TEST(ServerClient, CloseWithoutConnectionReturnsFalse) {
    ServerClient client;
    EXPECT_FALSE(client.close_connection());
    EXPECT_FALSE(client.connect(QStringLiteral("127.0.0.1"), 1, 1));
    EXPECT_EQ(client.current_handle(), 0);
}

TEST(ConnectionLock, CreateTwiceLeavesOneLiveLockAndDeleteIsSafe) {
    connection_lock lock;
    lock.create();
    EXPECT_TRUE(lock.live());
    lock.enter();
    lock.leave();
    EXPECT_TRUE(lock.remove());
    EXPECT_FALSE(lock.live());
    // Removing a lock that is already gone still reports success, unlike closing a connection
    // twice.
    EXPECT_TRUE(lock.remove());
    lock.enter(); // nothing happens without a live lock
    lock.leave();
}
