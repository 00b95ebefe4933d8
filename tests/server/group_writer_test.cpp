// The group commit in process, on a temporary SQLite store: writes held up behind another writer
// are applied together; a refused one undoes only its own changes and is answered with its reason.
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
} // namespace

TEST(GroupWriter, RefusedWriteInAGroupLeavesItsNeighboursApplied) {
    ensure_application();
    QTemporaryDir dir;
    StorageConfig config;
    config.database = dir.filePath(QStringLiteral("server.sqlite"));
    auto storage = Storage::open(config, nullptr);
    ASSERT_TRUE(storage && create_schema(*storage));
    ASSERT_EQ(add_staff_row(*storage, kAccount, kStore, QStringLiteral("boss"), QStringLiteral("pw123"),
                            QStringLiteral("老板"), QStringLiteral("管理")),
              StaffAdded::added);
    const WireValues login = handle_packet(
        *storage, make_request_packet(encode_request(catalogue_entry(command::login),
                                                     {{kAccountField, kAccount},
                                                      {kStoreField, kStore},
                                                      {QStringLiteral("用户名"), QStringLiteral("boss")},
                                                      {QStringLiteral("密码"), QStringLiteral("pw123")}}),
                                      {}));
    const QString token = login.value(3).as_text();
    ASSERT_FALSE(token.isEmpty());

    GroupWriter writer;
    ASSERT_TRUE(writer.start(config, nullptr));
    const int wake = ::eventfd(0, EFD_NONBLOCK);
    ReplyBox box(wake);
    // Another writer holds the database: the first write waits for it, the others gather behind it.
    ASSERT_TRUE(storage->begin());
    writer.submit(request_of(make_request_packet(log_line(QStringLiteral("first")), token, "id-0")), box, 0);
    QThread::msleep(200);
    const struct {
        WireValues packet;
        QString refusal;
    } group[] = {
        {make_request_packet(log_line(QStringLiteral("kept 1")), token, "id-1"), {}},
        {make_batch_packet({log_line(QStringLiteral("undone")), log_line(QStringLiteral("refused"), QStringLiteral("别店"))},
                           token, "id-2"),
         QStringLiteral("日志表名与门店不符")},
        {make_request_packet(log_line(QStringLiteral("kept 2")), token, "id-3"), {}},
        // Without a request id the refusal changes nothing before it is refused.
        {make_request_packet(log_line(QStringLiteral("refused alone"), QStringLiteral("别店")), token),
         QStringLiteral("日志表名与门店不符")},
        {make_request_packet(log_line(QStringLiteral("kept 1 again")), token, "id-1"), {}}, // a resend: applied once
        {make_request_packet(log_line(QStringLiteral("kept 3")), token, "id-4"), {}},
    };
    for (quint64 i = 0; i < std::size(group); ++i)
        writer.submit(request_of(group[i].packet), box, i + 1);
    storage->rollback();

    std::map<quint64, WireValues> replies;
    for (int round = 0; round < 100 && replies.size() < std::size(group) + 1; ++round) {
        pollfd ready{wake, POLLIN, 0};
        quint64 wakes;
        if (::poll(&ready, 1, 100) == 1)
            [[maybe_unused]] const ssize_t read = ::read(wake, &wakes, sizeof wakes);
        for (const auto& [connection, frame] : box.take())
            replies[connection] = *decode_values(QByteArrayView(frame).sliced(4));
    }
    ::close(wake);
    ASSERT_EQ(replies.size(), std::size(group) + 1);
    EXPECT_EQ(replies[0].value(0).as_text(), reply::kOk);
    for (quint64 i = 0; i < std::size(group); ++i) {
        const bool refused = !group[i].refusal.isEmpty();
        EXPECT_EQ(replies[i + 1].value(0).as_text(), refused ? reply::kError : reply::kOk) << i;
        if (refused)
            EXPECT_EQ(replies[i + 1].value(1).as_text().toStdString(), group[i].refusal.toStdString());
    }
    EXPECT_EQ(replies[5].value(1).as_text(), QStringLiteral("已处理"));

    const auto lines = storage->select_rows(*find_table(table_names::operation_log), {QStringLiteral("行为")}, {});
    ASSERT_TRUE(lines);
    QStringList actions;
    for (const QStringList& row : lines->rows())
        actions << row[0];
    EXPECT_EQ(actions.join(u',').toStdString(), "first,kept 1,kept 2,kept 3");
}
