// The consumption records of a card against the real qelmar-server and offline, and their export.
#include "data/global_objects.h"
#include "checkout/member_checkout_window.h"
#include "data/server_link.h"
#include "reports/consumption_detail_window.h"

#include "support/export_answers.h"
#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"
#include "support/workbook_reader.h"

#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Both the server and the local database are seeded under this one name, so the online and offline
// passes read the same table.
const QString kTable = QStringLiteral("会员消费明细表");
// The order must match the cells of each entry in kLines. The first eight fields are the ones the
// window shows; the last two name the account and store a row belongs to and are used only to
// select rows.
const QStringList kFields{"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员", "授权账号", "授权门店"};
// Dropping the account and store leaves the eight titles that the exported workbook must carry in
// its first row.
const QStringList kHeader = kFields.mid(0, 8);

// In the order written: card 000123 of this store three times (not in time order), another card,
// the same card in another store.
const QList<QStringList> kLines{
    {"000123", "2024年3月5日10时00分00秒", "办理卡片续费", "300", "游泳*5", "1200", "0", "老板", "acct1", "总店"},
    {"000124", "2024年3月5日11时00分00秒", "充值会员卡", "100", "", "100", "10", "老板", "acct1", "总店"},
    {"000123", "2024年3月1日9时00分00秒", "游泳", "30", "游泳*4", "1170", "3", "小李", "acct1", "总店"},
    {"000123", "2024年3月6日9时00分00秒", "别店消费", "50", "", "0", "0", "小张", "acct1", "别店"},
    {"000123", "2024年3月7日9时00分00秒", "充值会员卡", "0.50", "游泳*4", "1170.5", "0", "老板", "acct1", "总店"},
};
// Entries 0, 2 and 4 are dated 5, 1 and 7 March, so a list sorted by time in either direction
// fails against this. Entry 1 is left out for its card number, entry 3 for its store.
const QList<QStringList> kShown{kLines[0].mid(0, 8), kLines[2].mid(0, 8), kLines[4].mid(0, 8)};

// StoreTest supplies the server and the session. The recorder collects the messages shown during a
// test, so a test can compare the whole list and also notice a message too many.
class ConsumptionDetails : public StoreTest {
protected:
    MessageRecorder recorder;
};
} // namespace

TEST_F(ConsumptionDetails, ACardsLinesInTheOrderWrittenOnBothRoads) {
    // Each row goes into both stores of data, so one expected list serves the online and the
    // offline pass.
    for (const QStringList& line : kLines) {
        ASSERT_TRUE(server.insert_row(kTable, kFields, line));
        ASSERT_TRUE(seed_local_row(kTable, kFields, line));
    }
    for (const bool offline : {false, true}) {
        session().offline = offline;
        ConsumptionDetailWindow window(session(), QStringLiteral("000123"));
        EXPECT_EQ(window.record_list()->columnCount(), 8);
        EXPECT_EQ(list_rows(*window.record_list()), kShown) << offline;
        // "00012" is the beginning of both 000123 and 000124. A lookup by prefix or substring
        // would list rows here, while an exact match on the card number finds none.
        ConsumptionDetailWindow none(session(), QStringLiteral("00012"));
        EXPECT_EQ(none.record_list()->topLevelItemCount(), 0) << offline;
    }
    // Checked after both passes, so neither going offline nor a card without records may show a
    // message.
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(ConsumptionDetails, TheMemberCheckoutsDetailButtonListsItsCard) {
    const QStringList member_fields{"卡号", "客户姓名", "卡类型", "卡片余额", "到期日期", "状态", "授权账号", "授权门店"};
    const QStringList member{"000123", "张三", "次卡", "1170.5", "2099年1月1日", "正常", "acct1", "总店"};
    ASSERT_TRUE(server.insert_row(QStringLiteral("会员资料表"), member_fields, member));
    ASSERT_TRUE(seed_local_row(QStringLiteral("会员资料表"), member_fields, member));
    for (const QStringList& line : kLines) {
        ASSERT_TRUE(server.insert_row(kTable, kFields, line));
        ASSERT_TRUE(seed_local_row(kTable, kFields, line));
    }
    for (const bool offline : {false, true}) {
        session().offline = offline;
        // Declared inside the loop so that each pass starts empty; what the online pass collected
        // cannot satisfy the checks of the offline one.
        QList<QStringList> listed;
        QString shown_card;
        // All three handlers are set up before open_member_checkout, because the dialogs are modal
        // and the test gets no other chance to act while they are open. This one enters the card
        // number that the checkout then looks up.
        const auto card = when_modal<QInputDialog>([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("000123"));
            dialog->accept();
        });
        const auto details = when_modal<ConsumptionDetailWindow>([&](ConsumptionDetailWindow* window) {
            listed = list_rows(*window->record_list());
            window->reject();
        });
        // The click opens the detail window on top of the checkout. The handler above copies its
        // rows and rejects it, after which control comes back here and the checkout can be closed
        // as well.
        const auto checkout = when_modal<MemberCheckoutWindow>([&](MemberCheckoutWindow* window) {
            shown_card = window->card_label(QStringLiteral("卡号"))->text();
            window->details_button()->click();
            window->reject();
        });
        open_member_checkout(session());
        EXPECT_EQ(shown_card, QStringLiteral("000123")) << offline;
        EXPECT_EQ(listed, kShown) << offline;
    }
}

TEST_F(ConsumptionDetails, AnotherStoresTableKeyIsRefused) {
    // The other store does hold a row for this card, so the expected refusal cannot be confused
    // with a query that finds nothing.
    ASSERT_TRUE(server.insert_row(kTable, kFields, kLines[3]));
    // The table key is built as account, store and table name: acct1, 别店 and 会员消费明细表. The session
    // belongs to 总店, so the store part is the one that does not fit.
    const auto reply =
        request_record_set(session(), command::consumption_records, {{"明细表", "acct1别店会员消费明细表"}, {"卡号", "000123"}});
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, QStringLiteral("明细表名与门店不符"));
}

TEST_F(ConsumptionDetails, UnreachableServerLeavesTheListEmpty) {
    // Stopped before the window is built, because the constructor already loads the records. The
    // failure must give an empty list and exactly one message.
    server.stop();
    ConsumptionDetailWindow window(session(), QStringLiteral("000123"));
    EXPECT_EQ(window.record_list()->topLevelItemCount(), 0);
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
}

TEST_F(ConsumptionDetails, ExportWritesTheRowsAsShownAndOpensThatFile) {
    for (const QStringList& line : kLines)
        ASSERT_TRUE(server.insert_row(kTable, kFields, line));
    ConsumptionDetailWindow window(session(), QStringLiteral("000123"));
    QTemporaryDir folder;
    OpenedFiles opened;
    QString proposed;
    // The folder is temporary and the file does not exist yet, so whatever is read back later was
    // written by this export.
    const QString written = folder.filePath(QStringLiteral("明细.xlsx"));
    {
        // The dialog is answered with the written path, while the name the window suggested is
        // copied into proposed. Only the end of that name is checked below, since the folder in
        // front of it depends on the machine.
        const auto answer = answer_save_dialog(written, &proposed);
        window.export_button()->click();
    }
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/消费明细.xlsx"))) << proposed.toStdString();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("导出完成！")});
    EXPECT_EQ(opened.paths, QStringList{written});
    const WorkbookContent content = read_workbook(written);
    ASSERT_TRUE(content.error.isEmpty()) << content.error.toStdString();
    // One header row and three records make four. The check is fatal because the next ones index
    // into the rows.
    ASSERT_EQ(content.rows.size(), kShown.size() + 1);
    EXPECT_EQ(content.rows[0], kHeader);
    EXPECT_EQ(content.rows.mid(1), kShown); // "000123" and "0.50" kept as texts
    // In a number cell 0.50 would read back as 0.5 and 000123 as 123, so the amounts have to be
    // text cells too, not just the card number.
    EXPECT_TRUE(content.all_text_cells);
    EXPECT_TRUE(window.export_button()->isEnabled());
}

TEST_F(ConsumptionDetails, CancelWritesNothingAndAFailedWriteOpensNothing) {
    // No rows are seeded for this test; the export still asks for a file name with an empty list.
    ConsumptionDetailWindow window(session(), QStringLiteral("000123"));
    QTemporaryDir folder;
    OpenedFiles opened;
    {
        // An empty path is what Qt's save dialog returns when the user cancels.
        const auto cancel = answer_save_dialog({});
        window.export_button()->click();
    }
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // A file stands where the folder should be.
    QFile blocker(folder.filePath(QStringLiteral("不是文件夹")));
    // Opening for writing creates the file. A path that leads through a plain file cannot be
    // opened whatever rights the user has, so the failure does not depend on permissions.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        const auto answer = answer_save_dialog(folder.filePath(QStringLiteral("不是文件夹/明细.xlsx")));
        window.export_button()->click();
    }
    // Exactly one message also shows that no completion message follows the failed write. The
    // check is fatal because the first message is read next.
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages[0].startsWith(QStringLiteral("文件无法写入："))) << recorder.messages[0].toStdString();
    EXPECT_TRUE(opened.paths.isEmpty());
    EXPECT_TRUE(window.export_button()->isEnabled());
}
