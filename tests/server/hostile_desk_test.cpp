// One hostile desk on the shop's LAN against the others (both backends): its connections, its
// password guesses and the hashes it writes never keep another address's desks out or waiting, and a
// manager approval without a staff login opens nothing but the registration.
#include "wire_connection.h"

#include "core/byte_buffers.h"
#include "core/password_hash.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "support/qt_app.h"
#include "server/dispatcher.h"
#include "support/test_server.h"

#include <QElapsedTimer>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {
// A request id of its own for every request, as the front desk gives one.
QByteArray fresh_id() { return QUuid::createUuid().toRfc4122(); }

// Put into the server's environment by SetUp. The flood test counts on it: of 300 connections 8
// may stay, so 292 must be closed.
constexpr int kPerAddress = 8;
// Long enough for the flood test to tell two closings apart: it counts the connections closed for
// the address's share within the first half, 1500 ms, before lateness can close the rest.
constexpr int kFirstFrameTimeoutMs = 3000;
// The constant is a number in host byte order, so adding 1 steps the last octet.
constexpr quint32 kOtherDesk = INADDR_LOOPBACK + 1; // 127.0.0.2
const QString kUser = QStringLiteral("用户名");
const QString kCardNumber = QStringLiteral("卡号");
const QString kCardPassword = QStringLiteral("卡密码");
const QString kTooManyTries = QStringLiteral("密码错误次数过多，请60秒后再试");

// A hash text of the given rounds, for the server to find stored; `key` empty: a made-up key that no
// password matches (and that would take the server long to find so).
QString hash_of_rounds(const QString& password, int rounds, QByteArray key = {}) {
    const QByteArray salt = new_password_salt();
    // A given key is taken as it is and the password then plays no part. With neither key nor
    // password nothing is derived, so hash_of_rounds({}, 10'000'000) costs the test itself no
    // hashing.
    if (key.isEmpty() && !password.isEmpty())
        key = derive_password_key(password, salt, rounds);
    if (key.isEmpty())
        key = QByteArray(32, 'k');
    // Four parts joined by a dollar sign, such as pbkdf2$1000$salt$key, with salt and key in
    // base64.
    return QStringList{QStringLiteral("pbkdf2"), QString::number(rounds), base64_encode(salt), base64_encode(key)}.join(u'$');
}
// Card passwords and their hashes travel and are stored as the hex of their UTF-8 bytes: "1234"
// becomes "31323334". Staff passwords and hashes go without it.
QString hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

// Milliseconds at the given share (0.5: the median) of the sorted times.
qint64 share_of(std::vector<qint64> times, double share) {
    // The times are a copy, so the caller's order stays. At least one time is needed.
    std::sort(times.begin(), times.end());
    // The index is cut to a whole number and capped at the last: 40 times at 0.5 give index 20, 30
    // times at 1.0 give 30, capped to 29, the slowest.
    return times[std::min(times.size() - 1, size_t(double(times.size()) * share))];
}

// Gives each test a server of its own with small limits and one logged-in token. The helpers then
// talk to it over raw connections whose source address the test picks, so one process can play
// desks at several addresses.
class HostileDesk : public testing::Test {
protected:
    void SetUp() override {
        test_application();
        // Both limits must be in the environment before start() and are taken out straight after
        // it, ahead of the assertion: a failed start leaves SetUp there and would otherwise hand
        // them on to later tests.
        qputenv("QELMAR_SERVER_MAX_CONNECTIONS_PER_ADDRESS", QByteArray::number(kPerAddress));
        qputenv("QELMAR_SERVER_FIRST_FRAME_TIMEOUT_MS", QByteArray::number(kFirstFrameTimeoutMs));
        const bool started = server_.start();
        qunsetenv("QELMAR_SERVER_MAX_CONNECTIONS_PER_ADDRESS");
        qunsetenv("QELMAR_SERVER_FIRST_FRAME_TIMEOUT_MS");
        ASSERT_TRUE(started);
        ASSERT_TRUE(log_in_test_store(server_));
        // Copied out of the session before the link is dropped, since the requests below are built
        // from these members and not from the session.
        account_ = program_session().account;
        store_ = program_session().store;
        token_ = program_session().token;
        disconnect_server(); // the front desk's own link would count for its address
    }
    void TearDown() override { disconnect_server(); }

    // The command's request text: the identity at its places, `values` by name, "1" elsewhere.
    QString text(int command, const NamedFields& values = {}) const {
        // The identity goes in first and the loop skips fields already present, so neither
        // `values` nor the "1" can replace it. A name in `values` that the command's entry does
        // not list is left out without notice.
        NamedFields fields{{kAccountField, account_}, {kStoreField, store_}};
        for (const QString& field : catalogue_entry(command).fields)
            if (!fields.contains(field))
                fields.insert(field, values.value(field, QStringLiteral("1")));
        return encode_request(catalogue_entry(command), fields);
    }
    // Opens a connection for this one request and drops it when the reply is in, so it takes a
    // place in its address's share only briefly. The fresh id keeps a repeated request from
    // counting as a resend.
    std::optional<WireValues> send(const QString& request, const QString& token, quint32 from = INADDR_LOOPBACK) const {
        return WireConnection(server_.port(), from).exchange(make_request_packet(request, token, fresh_id()));
    }
    // An empty string comes back when there is no reply, when value 4 does not decode, or when the
    // field is empty. Tests that expect success therefore compare with a real value.
    static QString field(const std::optional<WireValues>& reply, const QString& name) {
        const auto records = reply ? RecordSet::decode(reply->value(4).bytes) : std::nullopt;
        return records ? records->field(name) : QString();
    }
    // Sent without a token; the one for the new login is value 3 of the reply.
    std::optional<WireValues> log_in(const QString& user, const QString& password, quint32 from) const {
        return send(text(command::login, {{kUser, user}, {QStringLiteral("密码"), password}}), {}, from);
    }
    std::optional<WireValues> check_card(const QString& number, const QString& password, quint32 from,
                                         const QString& token) const {
        return send(text(command::check_card_password, {{kCardNumber, number}, {QStringLiteral("卡片密码"), hex(password)}}),
                    token, from);
    }
    // Puts the row in without the change command, so a test can store a hash which that command
    // would refuse.
    bool add_card(const QString& number, const QString& stored_hash) const {
        return server_.insert_row(table_names::members, {kCardNumber, kCardPassword, kAccountField, kStoreField},
                                  {number, hex(stored_hash), account_, store_});
    }
    bool add_staff_row(const QString& user, const QString& stored_hash) const {
        return server_.insert_row(table_names::staff, {kUser, QStringLiteral("密码"), QStringLiteral("姓名"), QStringLiteral("职务"),
                                                       kAccountField, kStoreField},
                                  {user, stored_hash, QStringLiteral("旧人"), QStringLiteral("收银"), account_, store_});
    }
    // Undoes the hex that add_card() put on. Empty when no row has the number.
    QString stored_card_hash(const QString& number) const {
        for (const QStringList& row : server_.rows(table_names::members, {kCardNumber, kCardPassword}))
            if (row[0] == number)
                return QString::fromUtf8(QByteArray::fromHex(row[1].toLatin1()));
        return {};
    }
    QString stored_staff_hash(const QString& user) const {
        for (const QStringList& row : server_.rows(table_names::staff, {kUser, QStringLiteral("密码")}))
            if (row[0] == user)
                return row[1];
        return {};
    }

    TestServer server_;
    // The token is not tied to one address here: the tests also send it from other desks.
    QString account_, store_, token_;
};
} // namespace

TEST_F(HostileDesk, SilentConnectionsOfOneAddressNeverKeepAnotherAddressOut) {
    // Held to the end of the test: destroying a connection would close it and give its place back.
    std::vector<std::unique_ptr<WireConnection>> flood;
    for (int i = 0; i < 300; ++i)
        flood.push_back(std::make_unique<WireConnection>(server_.port()));
    // Past its share the address is closed at once; the others stay until their first frame is late.
    std::vector<bool> gone(flood.size(), false);
    int closed = 0;
    QElapsedTimer waited;
    waited.start();
    // Each look waits up to 1 ms, so a first pass over 300 open connections can take about 300 ms.
    // The deadline stays below the first-frame timeout, or the 8 kept ones would be counted too.
    while (closed < 300 - kPerAddress && waited.elapsed() < kFirstFrameTimeoutMs / 2)
        for (size_t i = 0; i < flood.size(); ++i)
            if (!gone[i] && flood[i]->closed_within(1)) {
                // Marked so that a later pass does not count the same connection twice.
                gone[i] = true;
                ++closed;
            }
    EXPECT_EQ(closed, 300 - kPerAddress);
    // The 8 silent connections still fill the share, so one more from this address must be closed
    // as well.
    EXPECT_TRUE(WireConnection(server_.port()).closed_within(2000)) << "the flooding address has no room left";

    QElapsedTimer timer;
    timer.start();
    const auto desk = log_in(QStringLiteral("boss"), QStringLiteral("pw123"), kOtherDesk);
    EXPECT_EQ(field(desk, QStringLiteral("姓名")), QStringLiteral("老板"));
    // A failed login gives an empty token here, which ends in a failed expectation and not in
    // reading an absent reply.
    EXPECT_TRUE(reply_ok(send(text(command::staff_names), desk ? desk->value(3).as_text() : QString(), kOtherDesk)));
    EXPECT_LT(timer.elapsed(), 2000) << "another address is served while the flood holds its share";

    // Goes over all 300, those closed earlier included; the wait matters for the 8 that are still
    // open.
    for (auto& silent : flood)
        EXPECT_TRUE(silent->closed_within(kFirstFrameTimeoutMs + 3000)) << "no whole first frame in time";
    EXPECT_TRUE(reply_ok(send(text(command::staff_names), token_))) << "the address is served again";
}

TEST_F(HostileDesk, HashesOfForeignRoundsAreRefusedOrMadeAfresh) {
    // A stored hash of ten million rounds would take the server many seconds a check: it never matches.
    ASSERT_TRUE(add_card(QStringLiteral("C-SLOW"), hash_of_rounds({}, 10'000'000)));
    ASSERT_TRUE(add_staff_row(QStringLiteral("slow"), hash_of_rounds({}, 10'000'000)));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(field(check_card(QStringLiteral("C-SLOW"), QStringLiteral("1234"), INADDR_LOOPBACK, token_), kCardNumber),
              QString());
    EXPECT_EQ(field(log_in(QStringLiteral("slow"), QStringLiteral("1234"), kOtherDesk), QStringLiteral("姓名")), QString());
    // One limit for the card check and the login together: neither may have run the ten million
    // rounds.
    EXPECT_LT(timer.elapsed(), 2000);

    // A weaker stored hash matches its password, and is stored afresh at the server's own rounds.
    const QString weak = hash_of_rounds(QStringLiteral("1234"), 1000);
    ASSERT_TRUE(add_card(QStringLiteral("C-OLD"), weak));
    EXPECT_EQ(field(check_card(QStringLiteral("C-OLD"), QStringLiteral("1234"), INADDR_LOOPBACK, token_), kCardNumber),
              QStringLiteral("C-OLD"));
    // Nothing but the check above ran in between, so the check itself replaced the 1000-round
    // hash. The next line makes sure that the new hash is still of the same password.
    EXPECT_TRUE(is_current_password_hash(stored_card_hash(QStringLiteral("C-OLD"))));
    EXPECT_TRUE(password_matches(QStringLiteral("1234"), stored_card_hash(QStringLiteral("C-OLD"))));

    ASSERT_TRUE(add_staff_row(QStringLiteral("old"), hash_of_rounds(QStringLiteral("pw9"), 500)));
    EXPECT_EQ(field(log_in(QStringLiteral("old"), QStringLiteral("pw9"), kOtherDesk), QStringLiteral("姓名")),
              QStringLiteral("旧人"));
    EXPECT_TRUE(is_current_password_hash(stored_staff_hash(QStringLiteral("old"))));

    // A desk's new card password is taken only as a hash made the server's way.
    ASSERT_TRUE(reply_ok(send(text(command::manager_check, {{QStringLiteral("管理密码"), QStringLiteral("pw123")}}), token_)));
    // Three forms to refuse: far too many rounds, with a key given so that the test need not
    // derive it; a true hash of only 1000 rounds, which would match at a check but is not taken as
    // a new one; and the plain password.
    for (const QString& foreign : {hash_of_rounds(QStringLiteral("5678"), 10'000'000, QByteArray(32, 'k')),
                                   hash_of_rounds(QStringLiteral("5678"), 1000), QStringLiteral("5678")}) {
        const auto refused = send(text(command::change_card_password, {{kCardPassword, hex(foreign)},
                                                                       {kCardNumber, QStringLiteral("C-OLD")},
                                                                       {QStringLiteral("原卡片密码"), QString()}}),
                                  token_);
        EXPECT_FALSE(reply_ok(refused)) << foreign.left(20).toStdString();
    }
    // The old password still matches, so the refused changes wrote nothing.
    EXPECT_TRUE(password_matches(QStringLiteral("1234"), stored_card_hash(QStringLiteral("C-OLD"))));
    // The same request with a hash from hash_password() goes through, which shows that the
    // refusals above were for the hash and not for a lacking approval.
    EXPECT_TRUE(reply_ok(send(text(command::change_card_password, {{kCardPassword, hex(hash_password(QStringLiteral("5678")))},
                                                                    {kCardNumber, QStringLiteral("C-OLD")},
                                                                    {QStringLiteral("原卡片密码"), QString()}}),
                              token_)));
    EXPECT_TRUE(password_matches(QStringLiteral("5678"), stored_card_hash(QStringLiteral("C-OLD"))));
}

// 16 connections hash at once (logins, or card-password checks) while another desk writes: its
// writes take about what they take alone.
TEST_F(HostileDesk, HashingOfSixteenDesksDoesNotHoldUpAnotherDesksWrites) {
    ASSERT_TRUE(add_card(QStringLiteral("C-1"), hash_password(QStringLiteral("1234"))));
    const struct {
        const char* what;
        std::function<std::optional<WireValues>(quint32 from)> hashing;
    } loads[] = {
        {"logins", [&](quint32 from) { return log_in(QStringLiteral("boss"), QStringLiteral("pw123"), from); }},
        {"card checks", [&](quint32 from) { return check_card(QStringLiteral("C-1"), QStringLiteral("1234"), from, token_); }},
    };
    // One connection for all the timed writes, so that connecting is not part of the times.
    WireConnection desk(server_.port(), kOtherDesk);
    const auto write_times = [&](int writes) {
        std::vector<qint64> times;
        for (int i = 0; i < writes; ++i) {
            QElapsedTimer timer;
            timer.start();
            EXPECT_TRUE(reply_ok(desk.exchange(make_request_packet(log_line(QStringLiteral("写")), token_, fresh_id()))));
            times.push_back(timer.elapsed());
        }
        return times;
    };
    // Measured before any hashing starts, as the yardstick for both loads.
    const qint64 alone = share_of(write_times(40), 0.5);
    for (const auto& load : loads) {
        std::atomic<bool> stop{false};
        std::atomic<int> hashed{0};
        std::vector<std::thread> hashing;
        for (int i = 0; i < 16; ++i)
            hashing.emplace_back([&, from = quint32(INADDR_LOOPBACK + 10 + i)] {
                while (!stop)
                    hashed += reply_ok(load.hashing(from));
            });
        // Timing starts after 16 successful hashings, counted over all threads together, so the
        // load is really running by then.
        while (hashed < 16)
            std::this_thread::yield();
        const std::vector<qint64> times = write_times(60);
        // The threads use `stop` and `hashed` by reference, so they are stopped and joined before
        // this round's variables go.
        stop = true;
        for (std::thread& thread : hashing)
            thread.join();
        // Medians are compared, so a few slow writes do not decide. With 3 ms alone, the median
        // under load must stay below 23 ms.
        EXPECT_LT(share_of(times, 0.5), alone + 20) << load.what << ": alone " << alone << " ms";
    }
}

TEST_F(HostileDesk, AnApprovalWithoutALoginServesOnlyTheRegistration) {
    const auto approval = send(text(command::manager_password_match, {{QStringLiteral("管理密码"), QStringLiteral("pw123")}}),
                               {}, kOtherDesk);
    ASSERT_EQ(field(approval, QStringLiteral("匹配")), QStringLiteral("是"));
    // The token that came with the approval, though no staff member has logged in. The assertion
    // above has already ruled out an absent reply.
    const QString bare = approval->value(3).as_text();
    ASSERT_FALSE(bare.isEmpty());
    // Walks the catalogue instead of a fixed list, so a privileged write added later is tried here
    // too.
    for (const CommandEntry& entry : command_catalogue()) {
        if (entry.kind != CommandKind::PrivilegedWrite || entry.number == command::register_staff)
            continue;
        const auto refused = send(text(entry.number), bare, kOtherDesk);
        EXPECT_EQ(reply_message(refused), QStringLiteral("请先登录")) << entry.number;
    }
    // The one row is the boss's, there since SetUp. It also shows that the refused commands did
    // not remove it.
    EXPECT_EQ(server_.rows(table_names::staff, {kUser}).size(), 1) << "nothing written";
    // The same token that was refused above is enough for this command.
    const auto registered = send(text(command::register_staff, {{kUser, QStringLiteral("amy")}, {QStringLiteral("密码"), QStringLiteral("a1")},
                                                                {QStringLiteral("姓名"), QStringLiteral("艾米")},
                                                                {QStringLiteral("职务"), QStringLiteral("收银")}}),
                                 bare, kOtherDesk);
    EXPECT_TRUE(reply_ok(registered)) << reply_message(registered).toStdString();
    EXPECT_EQ(server_.rows(table_names::staff, {kUser}).size(), 2);
}

TEST_F(HostileDesk, WrongPasswordsLockOnlyTheirOwnAddressAndNamesAreNotTold) {
    for (int wrong = 0; wrong < 5; ++wrong)
        EXPECT_EQ(field(log_in(QStringLiteral("boss"), QStringLiteral("guess"), INADDR_LOOPBACK), QStringLiteral("姓名")),
                  QString());
    // The sixth try has the right password and is still refused: once locked, the address gets the
    // message whatever it sends.
    EXPECT_EQ(reply_message(log_in(QStringLiteral("boss"), QStringLiteral("pw123"), INADDR_LOOPBACK)), kTooManyTries);
    EXPECT_EQ(field(log_in(QStringLiteral("boss"), QStringLiteral("pw123"), kOtherDesk), QStringLiteral("姓名")),
              QStringLiteral("老板"))
        << "the boss's own desk logs in";

    // The same five tries and lock for card passwords, this time with a logged-in token.
    ASSERT_TRUE(add_card(QStringLiteral("C-2"), hash_password(QStringLiteral("1234"))));
    for (int wrong = 0; wrong < 5; ++wrong)
        EXPECT_EQ(field(check_card(QStringLiteral("C-2"), QStringLiteral("0000"), INADDR_LOOPBACK, token_), kCardNumber),
                  QString());
    EXPECT_EQ(reply_message(check_card(QStringLiteral("C-2"), QStringLiteral("1234"), INADDR_LOOPBACK, token_)), kTooManyTries);
    // The second address logs in for a token of its own, used for the card check and for the
    // question about the name below.
    const auto other = log_in(QStringLiteral("boss"), QStringLiteral("pw123"), kOtherDesk);
    EXPECT_EQ(field(check_card(QStringLiteral("C-2"), QStringLiteral("1234"), kOtherDesk, other->value(3).as_text()),
                    kCardNumber),
              QStringLiteral("C-2"));

    // Before login 89 says the same of a name that exists and one that does not; logged in, it tells.
    const auto taken = [&](const QString& user, const QString& token) {
        const auto reply = send(text(command::account_taken, {{kUser, user}}), token, kOtherDesk);
        EXPECT_TRUE(reply_ok(reply)) << user.toStdString();
        return reply ? reply->value(4).bytes : QByteArray();
    };
    // The whole record bytes are compared, so any difference between a taken and a free name would
    // show. The lambda expects an OK reply to both, so two missing replies cannot pass as equal.
    EXPECT_EQ(taken(QStringLiteral("boss"), {}), taken(QStringLiteral("nobody"), {}));
    EXPECT_EQ(field(send(text(command::account_taken, {{kUser, QStringLiteral("boss")}}), other->value(3).as_text(), kOtherDesk),
                    kUser),
              QStringLiteral("boss"));
}

TEST_F(HostileDesk, ABatchPastTheLimitIsRefusedWholeAndTheLargestLeavesOtherDesksServed) {
    const auto batch_of = [&](int lines) {
        QStringList texts;
        for (int i = 0; i < lines; ++i)
            texts << log_line(QStringLiteral("批%1").arg(i), QStringLiteral("0"), account_, store_);
        return make_batch_packet(texts, token_, fresh_id());
    };
    // One text above the limit. The empty log checked next shows that not even the texts within
    // the limit were applied.
    const auto refused = WireConnection(server_.port()).exchange(batch_of(int(kMaxBatchTexts) + 1));
    EXPECT_EQ(reply_message(refused), kBatchTooLargeMessage);
    EXPECT_EQ(server_.rows(table_names::operation_log, {QStringLiteral("行为")}).size(), 0);

    std::atomic<bool> applied{false};
    // The batch is built and sent on a thread of its own while this one times single writes. Its
    // outcome is kept in `applied` and checked after the join.
    std::thread large([&] { applied = reply_ok(WireConnection(server_.port()).exchange(batch_of(int(kMaxBatchTexts)))); });
    std::vector<qint64> times;
    WireConnection desk(server_.port(), kOtherDesk);
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(reply_ok(desk.exchange(make_request_packet(log_line(QStringLiteral("旁")), token_, fresh_id()))));
        times.push_back(timer.elapsed());
    }
    large.join();
    EXPECT_TRUE(applied);
    EXPECT_LT(share_of(times, 1.0), 2000) << "the slowest of another desk's writes beside the largest batch";
    // The full batch and the 30 single writes, with nothing lost, doubled or left over from the
    // refused batch.
    EXPECT_EQ(server_.rows(table_names::operation_log, {QStringLiteral("行为")}).size(), kMaxBatchTexts + 30);
}
