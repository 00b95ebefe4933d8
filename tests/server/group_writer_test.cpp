// The group commit in process, on a temporary SQLite store: writes held up behind another writer
// are applied together; a refused one undoes only its own changes and is answered with its reason,
// whether it changed rows before its refusal or not.
#include "protocol/command_catalogue.h"
#include "protocol/table_definitions.h"
#include "server/dispatcher.h"
#include "server/group_writer.h"
#include "server/modules/staff.h"
#include "server/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {
const QString kAccount = QStringLiteral("acct1");
const QString kStore = QStringLiteral("总店");

void ensure_application() {
    static int argc = 1;
    static char name[] = "group_writer_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// A log line of the test store; `log_key_store` other than the store makes the server refuse it.
QString log_line(const QString& action, const QString& log_key_store = kStore) {
    return build_request_text(command::add_log_line,
                              {kAccount, kStore, kAccount + log_key_store + table_names::operation_log,
                               QStringLiteral("2026-12-31 10:00:00"), action, QStringLiteral("0"),
                               QStringLiteral("老板"), QStringLiteral("系统"), kAccount, kStore});
}

Request request_of(const WireValues& packet) { return *read_request(packet); }

class GroupWriterTest : public testing::Test {
protected:
    void SetUp() override {
        ensure_application();
        config_.database = dir_.filePath(QStringLiteral("server.sqlite"));
        storage_ = Storage::open(config_, nullptr);
        ASSERT_TRUE(storage_ && create_schema(*storage_));
        ASSERT_EQ(add_staff_row(*storage_, kAccount, kStore, QStringLiteral("boss"), QStringLiteral("pw123"),
                                QStringLiteral("老板"), QStringLiteral("管理")),
                  StaffAdded::added);
        const WireValues login = handle_packet(
            *storage_, make_request_packet(encode_request(catalogue_entry(command::login),
                                                          {{kAccountField, kAccount},
                                                           {kStoreField, kStore},
                                                           {QStringLiteral("用户名"), QStringLiteral("boss")},
                                                           {QStringLiteral("密码"), QStringLiteral("pw123")}}),
                                           {}));
        token_ = login.value(3).as_text();
        ASSERT_FALSE(token_.isEmpty());
        ASSERT_TRUE(writer_.start(config_, nullptr));
    }
    void submit(const WireValues& packet, quint64 connection) {
        writer_.submit(request_of(packet), box_, connection);
    }
    // The replies by connection, once `count` of them have come.
    std::map<quint64, WireValues> replies(size_t count) {
        std::map<quint64, WireValues> replies;
        for (int round = 0; round < 100 && replies.size() < count; ++round) {
            pollfd ready{wake_, POLLIN, 0};
            quint64 wakes;
            if (::poll(&ready, 1, 100) == 1) {
                [[maybe_unused]] const ssize_t read = ::read(wake_, &wakes, sizeof wakes);
            }
            for (WriterReply& answer : box_.take())
                replies[answer.connection] = std::move(answer.reply);
        }
        return replies;
    }
    QStringList logged_actions() {
        const auto lines = storage_->select_rows(*find_table(table_names::operation_log), {QStringLiteral("行为")}, {});
        EXPECT_TRUE(lines);
        QStringList actions;
        for (const QStringList& row : lines ? lines->rows() : QList<QStringList>())
            actions << row[0];
        return actions;
    }

    QTemporaryDir dir_;
    StorageConfig config_;
    std::unique_ptr<Storage> storage_;
    QString token_;
    // Closed only after the writer that wakes through it has stopped.
    struct WakeFd {
        const int fd = ::eventfd(0, EFD_NONBLOCK);
        ~WakeFd() { ::close(fd); }
    } wake_fd_;
    const int wake_ = wake_fd_.fd;
    ReplyBox box_{wake_};
    GroupWriter writer_; // stopped before the box it answers into goes
};
} // namespace

TEST_F(GroupWriterTest, RefusedWriteInAGroupLeavesItsNeighboursApplied) {
    const QString& token = token_;
    struct Write {
        WireValues packet;
        QString refusal;
        bool resend = false; // of a write applied before: answered without applying it again
    };
    // A refused write that changed rows before its refusal, and one that changed none (it has no request
    // id to take), each in a group of its own.
    const std::vector<Write> groups[] = {
        {
            {make_request_packet(log_line(QStringLiteral("kept 1")), token, "id-1"), {}},
            {make_batch_packet({log_line(QStringLiteral("undone")), log_line(QStringLiteral("refused"), QStringLiteral("别店"))},
                               token, "id-2"),
             QStringLiteral("日志表名与门店不符")},
            {make_request_packet(log_line(QStringLiteral("kept 2")), token, "id-3"), {}},
            {make_request_packet(log_line(QStringLiteral("kept 1 again")), token, "id-1"), {}, true},
            {make_request_packet(log_line(QStringLiteral("kept 3")), token, "id-4"), {}},
        },
        {
            {make_request_packet(log_line(QStringLiteral("kept 4")), token, "id-5"), {}},
            {make_request_packet(log_line(QStringLiteral("refused alone"), QStringLiteral("别店")), token),
             QStringLiteral("日志表名与门店不符")},
            {make_request_packet(log_line(QStringLiteral("kept 5")), token, "id-6"), {}},
        },
    };
    quint64 connection = 0;
    for (const std::vector<Write>& group : groups) {
        // Another writer holds the database: the first write waits for it, the others gather behind it.
        ASSERT_TRUE(storage_->begin());
        const quint64 first = connection++;
        submit(make_request_packet(log_line(QStringLiteral("first")), token, "id-first-" + QByteArray::number(first)),
               first);
        QThread::msleep(200);
        for (const Write& write : group)
            submit(write.packet, connection++);
        storage_->rollback();

        std::map<quint64, WireValues> replies = this->replies(group.size() + 1);
        ASSERT_EQ(replies.size(), group.size() + 1);
        EXPECT_EQ(replies[first].value(0).as_text(), reply::kOk);
        for (size_t i = 0; i < group.size(); ++i) {
            const WireValues& reply = replies[first + 1 + i];
            const bool refused = !group[i].refusal.isEmpty();
            EXPECT_EQ(reply.value(0).as_text(), refused ? reply::kError : reply::kOk) << i;
            if (refused) {
                EXPECT_EQ(reply.value(1).as_text().toStdString(), group[i].refusal.toStdString());
            }
            if (group[i].resend) {
                EXPECT_EQ(reply.value(1).as_text(), QStringLiteral("已处理"));
            }
        }
    }
    EXPECT_EQ(logged_actions().join(u',').toStdString(), "first,kept 1,kept 2,kept 3,first,kept 4,kept 5");
}

// More writes queue than one transaction holds: over however many groups they are applied, each is
// applied once, in the order sent, and answered; the last one sent again is answered as handled. The
// writer then goes on with writes that come one by one.
TEST_F(GroupWriterTest, AQueueLongerThanAGroupIsAppliedWholeEachWriteOnce) {
    constexpr int kWrites = 600;
    QStringList sent;
    ASSERT_TRUE(storage_->begin());
    for (int i = 0; i < kWrites; ++i) {
        sent << QString::number(i);
        submit(make_request_packet(log_line(sent.last()), token_, "id-" + QByteArray::number(i)), i);
    }
    submit(make_request_packet(log_line(QStringLiteral("again")), token_, "id-" + QByteArray::number(kWrites - 1)),
           kWrites);
    storage_->rollback();

    const std::map<quint64, WireValues> replies = this->replies(kWrites + 1);
    ASSERT_EQ(replies.size(), size_t(kWrites + 1));
    for (int i = 0; i < kWrites; ++i)
        ASSERT_EQ(replies.at(i).value(0).as_text(), reply::kOk) << i;
    EXPECT_EQ(replies.at(kWrites).value(1).as_text(), QStringLiteral("已处理"));

    // A write alone, after the queue: then one after it.
    for (quint64 alone : {kWrites + 1, kWrites + 2}) {
        sent << QStringLiteral("alone");
        submit(make_request_packet(log_line(sent.last()), token_, "id-" + QByteArray::number(alone)), alone);
        const std::map<quint64, WireValues> answered = this->replies(1);
        ASSERT_EQ(answered.size(), 1u) << alone;
        EXPECT_EQ(answered.begin()->second.value(0).as_text(), reply::kOk);
    }
    EXPECT_EQ(logged_actions(), sent);
}
