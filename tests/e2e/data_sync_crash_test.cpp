// The front desk killed at random moments of the replay and of setting operations aside: in the end every
// operation is applied exactly once, or set aside exactly once. The replay runs in a child process, this
// test executable started again with kChildFlag.
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"

#include "support/qt_app.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <random>

namespace {
constexpr char kChildFlag[] = "--replay-child";
constexpr int kOperations = 40;
constexpr int kKillRounds = 12;
// Lines the server gains at most between two kills: on average the rounds walk the whole queue.
constexpr qsizetype kKillStep = 2 * 2 * kOperations / kKillRounds;

// The replay as the prompt runs it when a manager sets every refused operation aside.
int replay_child(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    StoreSession session;
    session.account = QString::fromUtf8(argv[2]);
    session.store = QString::fromUtf8(argv[3]);
    session.token = QString::fromUtf8(argv[4]);
    for (;;) {
        const SyncReport report = synchronise_offline_queue(session);
        if (report != SyncResult::Stopped)
            return 0;
        if (!report.refused || !set_aside_operation(*report.refused))
            return 1;
    }
}

QStringList set_aside_names() {
    QFile file(set_aside_path());
    QStringList names;
    if (file.open(QIODevice::ReadOnly))
        for (const QJsonValue& operation : QJsonDocument::fromJson(file.readAll()).array())
            names << operation[QStringLiteral("操作")].toString();
    return names;
}
} // namespace

TEST(DataSyncCrash, EveryOperationIsAppliedOnceWhereverTheFrontDeskDies) {
    test_application();
    TestServer server;
    ASSERT_TRUE(open_test_store(server));
    // Two log lines an operation; every seventh has a second line of another store, which the server refuses.
    QStringList applied, set_aside;
    for (int i = 1; i <= kOperations; ++i) {
        const QString name = QStringLiteral("第%1项").arg(i);
        const bool refused = i % 7 == 0;
        const QString second = refused ? log_line(name, QStringLiteral("0"), QStringLiteral("acct2"),
                                                  QStringLiteral("分店"))
                                       : log_line(name + QStringLiteral("续"));
        ASSERT_TRUE(queue_offline_requests({log_line(name), second}));
        if (refused)
            set_aside << name;
        else
            applied << name << name + QStringLiteral("续");
    }
    const StoreSession& session = program_session();
    const QStringList child_arguments{kChildFlag, session.account, session.store, session.token};
    const auto applied_count = [&] {
        return server.rows(QStringLiteral("操作日志表"), {QStringLiteral("行为")}).size();
    };
    const auto seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> more_lines(0, kKillStep);
    int killed_midway = 0;
    for (int round = 0; round < kKillRounds; ++round) {
        // Killed once the server holds a few more lines, so that the kills fall all over the replay.
        const qsizetype kill_at = applied_count() + more_lines(random);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), child_arguments);
        ASSERT_TRUE(child.waitForStarted());
        while (child.state() == QProcess::Running && applied_count() < kill_at)
            child.waitForFinished(1);
        child.kill();
        child.waitForFinished();
        killed_midway += child.exitStatus() == QProcess::CrashExit && applied_count() < applied.size();
    }
    QProcess last;
    last.start(QCoreApplication::applicationFilePath(), child_arguments);
    ASSERT_TRUE(last.waitForFinished(60000));
    EXPECT_EQ(last.exitCode(), 0);

    QStringList actions;
    for (const QStringList& row : server.rows(QStringLiteral("操作日志表"), {QStringLiteral("行为")}))
        actions << row[0];
    EXPECT_EQ(actions, applied) << "seed " << seed;
    EXPECT_EQ(set_aside_names(), set_aside) << "seed " << seed;
    EXPECT_FALSE(QFile::exists(offline_queue_path()));
    EXPECT_FALSE(QFile::exists(sync_marker_path()));
    EXPECT_GT(killed_midway, 0) << "seed " << seed;
}

int main(int argc, char** argv) {
    if (argc == 5 && qstrcmp(argv[1], kChildFlag) == 0)
        return replay_child(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
