// Replaying the offline queue against the real qelmar-server.
#include "core/date_text.h"
#include "core/gbk_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"

#include "support/qt_app.h"
#include "support/test_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
const QString kDay = QStringLiteral("2026年12月31日");

// Gives each test its own server with an opened store, and reads the server's tables directly, so
// results are judged by what was stored and not only by what the replay reports.
class DataSync : public testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(open_test_store(server));
    }
    // Runs before the server member is destroyed, so the connection is dropped while the server
    // object still exists.
    void TearDown() override { disconnect_server(); }
    StoreSession& session() { return program_session(); }
    // The logged actions in the order the server returns them. Each test operation writes a log
    // line, so this list shows what was applied, in which order and how often.
    QStringList actions() const {
        QStringList result;
        for (const QStringList& row : server.rows(QStringLiteral("操作日志表"), {QStringLiteral("行为")}))
            result << row[0];
        return result;
    }
    // One row for each day that has takings; an empty list shows that no sale reached the
    // accounts.
    QList<QStringList> day_lines() const {
        return server.rows(QStringLiteral("账目数据"), {QStringLiteral("现金金额")});
    }
    // A card sale made offline: its takings and log line, then a line the server refuses (another store's).
    QStringList refused_sale() {
        // The two good requests come first on purpose: if requests were applied one by one, both
        // would be stored before the third is refused.
        return {request_text(session(), command::card_issue_takings_cash,
                             {{QStringLiteral("金额"), QStringLiteral("100")}, {QStringLiteral("日期"), kDay}}),
                log_line(QStringLiteral("售卡 100"), QStringLiteral("100")),
                log_line(QStringLiteral("分店的记录"), QStringLiteral("0"), QStringLiteral("acct2"),
                         QStringLiteral("分店"))};
    }
    TestServer server;
};

// Each inner list becomes one operation, and so one entry of the queue. The function returns void
// because ASSERT_TRUE needs that.
void queue_operations(const QList<QStringList>& operations) {
    for (const QStringList& operation : operations)
        ASSERT_TRUE(queue_offline_requests(operation));
}

// A missing file gives an empty list, the same as nothing set aside.
QJsonArray set_aside_list() {
    QFile file(set_aside_path());
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array() : QJsonArray();
}
} // namespace

TEST_F(DataSync, ReplaysEveryOperationInOrderAndRemovesTheQueue) {
    const QByteArray separator = offline_queue_separator();
    const struct {
        const char* what;
        std::function<void()> fill_queue;
    } cases[] = {
        {"one entry an operation",
         [] {
             queue_operations({{log_line(QStringLiteral("一")), log_line(QStringLiteral("二"))},
                               {log_line(QStringLiteral("三"))}});
         }},
        {"one request an entry, as earlier front desks wrote it",
         [&] {
             // Writes the file directly, because queue_offline_requests would write today's form.
             // Each request is an entry of its own, with no inner separator and no request id.
             QFile file(offline_queue_path());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             for (const QString& action : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
                 file.write(to_gbk(log_line(action)) + separator);
         }},
    };
    for (const auto& c : cases) {
        // Both cases expect the same three actions, so the lines of the case before must go first.
        ASSERT_TRUE(server.clear_table(QStringLiteral("操作日志表")));
        c.fill_queue();
        const SyncReport report = synchronise_offline_queue(session());
        EXPECT_EQ(report, SyncResult::Done) << c.what;
        EXPECT_EQ(report.message, QStringLiteral("数据同步完成！")) << c.what;
        EXPECT_EQ(actions(), (QStringList{"一", "二", "三"})) << c.what;
        EXPECT_FALSE(QFile::exists(offline_queue_path())) << c.what;
        EXPECT_FALSE(QFile::exists(sync_marker_path())) << c.what;
        // With the queue gone, a second run finds no work and must not report another success.
        EXPECT_EQ(synchronise_offline_queue(session()), SyncResult::NothingToDo) << c.what;
    }
}

TEST_F(DataSync, ARefusedSaleIsNotAppliedAndOnceSetAsideTheRestIs) {
    // The first operation is applied and the second refused. The replay stops there instead of
    // skipping ahead, so two remain: the sale itself and the third operation.
    queue_operations({{log_line(QStringLiteral("一"))}, refused_sale(), {log_line(QStringLiteral("三"))}});
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report, SyncResult::Stopped);
    // The operation is named after the action in its log line, although that is the second of its
    // requests.
    EXPECT_EQ(report.message, QStringLiteral("数据同步失败：第2条未能同步，剩余2条留待下次同步。“售卡 100”：") + kWrongStoreMessage);
    EXPECT_EQ(actions(), QStringList{"一"});
    EXPECT_TRUE(day_lines().isEmpty()); // nothing of the sale
    // The applied first operation is still in the file too. A retry therefore starts from a queue
    // of three and has to recognise what the server already has.
    EXPECT_EQ(read_offline_queue().size(), 3);
    ASSERT_TRUE(report.refused);
    EXPECT_EQ(report.refused->requests, refused_sale());
    EXPECT_EQ(report.refused->reason, kWrongStoreMessage);

    // Refused again on the next try, and the first operation is not applied twice.
    EXPECT_EQ(synchronise_offline_queue(session()).message, report.message);
    EXPECT_EQ(actions(), QStringList{"一"});

    // Moves the sale out of the queue into the list of operations set aside, which unblocks the
    // third one on the next run.
    ASSERT_TRUE(set_aside_operation(*report.refused));
    EXPECT_EQ(synchronise_offline_queue(session()), SyncResult::Done);
    EXPECT_EQ(actions(), (QStringList{"一", "三"}));
    EXPECT_TRUE(day_lines().isEmpty());
    EXPECT_FALSE(QFile::exists(offline_queue_path()));

    const QJsonArray kept = set_aside_list();
    ASSERT_EQ(kept.size(), 1);
    const QJsonObject sale = kept[0].toObject();
    EXPECT_EQ(sale["操作"].toString(), QStringLiteral("售卡 100"));
    EXPECT_EQ(sale["原因"].toString(), kWrongStoreMessage);
    // The requests are kept in full and in order, including the two that were not at fault.
    EXPECT_EQ(sale["请求"].toVariant().toStringList(), refused_sale());
    // Only the first five characters are compared, since the clock moves on between the writing
    // and this check.
    EXPECT_TRUE(sale["时间"].toString().startsWith(time_text().left(5)));
}

TEST_F(DataSync, ServerGoneKeepsTheQueueAndOffersNoSettingAside) {
    queue_operations({{log_line(QStringLiteral("一"))}});
    // Stopped after the store was opened and the operation queued, so the replay itself is the
    // first to meet the missing server.
    server.stop();
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report, SyncResult::Stopped);
    EXPECT_EQ(report.message,
              QStringLiteral("数据同步失败：第1条未能同步，剩余1条留待下次同步。“一”：") + kConnectFailedMessage);
    EXPECT_FALSE(report.refused); // the server may have applied it: only its id can tell
    EXPECT_EQ(read_offline_queue().size(), 1);
    // The marker stays with the queue, so the next try can present the operation under the same
    // id.
    EXPECT_TRUE(QFile::exists(sync_marker_path()));
}

TEST_F(DataSync, PrivilegedOperationWaitsForTheManagerPassword) {
    queue_operations({{log_line(QStringLiteral("一"))},
                      {request_text(session(), command::add_voucher,
                                    {{QStringLiteral("代金券名称"), QStringLiteral("10元代金券")},
                                     {QStringLiteral("代金券金额"), QStringLiteral("10")}}),
                       log_line(QStringLiteral("代金券设置"))}});
    // Run without a way to ask for approval: the first operation goes through, and the voucher is
    // refused with a reason of its own.
    const SyncReport refused = synchronise_offline_queue(session());
    EXPECT_EQ(refused, SyncResult::Stopped);
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->reason, kManagerApprovalNeeded);
    int asked = 0;
    // Called by the replay when an operation needs approval. A reply that names no manager counts
    // as a refusal, just like no reply at all.
    const auto approve = [&] {
        ++asked;
        const auto reply = approve_manager(QStringLiteral("pw123"));
        return reply && !reply->field(QStringLiteral("姓名")).isEmpty();
    };
    EXPECT_EQ(synchronise_offline_queue(session(), approve), SyncResult::Done);
    // Asked once for the whole operation. The log line 一, applied in the first run, needs no
    // approval and appears only once below.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(actions(), (QStringList{"一", "代金券设置"}));
    EXPECT_EQ(server.rows(QStringLiteral("项目设置表"), {QStringLiteral("代金券名称")}),
              QList<QStringList>{{"10元代金券"}});
}
