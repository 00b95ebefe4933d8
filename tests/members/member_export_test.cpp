// The member export end to end against the real qelmar-server: the pages of member_export_page read back from
// the written file, the export right on both roads and on the server, the cancelled dialog, the CSV choice,
// the offline road with its queued log line, the dialog's start folder, the numbers written as numbers, and
// the opening of the written file.
#include "app/export_file_dialog.h"
#include "core/gbk_text.h"
#include "core/password_hash.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "members/member_export_store.h"
#include "members/member_export_window.h"
#include "members/member_management_window.h"
#include "sales/member_store.h"

#include "support/export_answers.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"
#include "support/workbook_reader.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
// member() fills its values in this order, and exported() reads them back by position.
const QStringList kSeedFields{"卡号", "客户姓名", "客户手机号", "卡密码", "卡片余额", "冻结理由", "维护详情", "会员照片",
                              "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};
const QStringList kLogLine{"导出会员资料", "0", "老板", "导出会员资料", "acct1", "总店"};

// Member i of the store: a card number with leading zeros, every second card with a password.
QStringList member(int i, const QString& store = QStringLiteral("总店")) {
    // One hash for all: each one takes its key derivation's time.
    static const QString hashed = QString::fromLatin1(hash_password(QStringLiteral("1234")).toUtf8().toHex());
    // Even numbers get the password, so member 0 has one and member 1 has none.
    const QString password = i % 2 == 0 ? hashed : QString();
    // Member 7 becomes card 000007 with the mobile number 01387. The leading zeros would be lost
    // if the export wrote these columns as numbers.
    return {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("会员%1").arg(i), QStringLiteral("0138%1").arg(i),
            password, QStringLiteral("12.50"), QString(), QStringLiteral("维护%1").arg(i), QString(), "acct1", store};
}

// The file's row of member i; a workbook holds its balance as the number 12.5.
QStringList exported(int i) {
    // All 21 columns start empty, and only those with a seeded value are filled below.
    QStringList row(21);
    const QStringList seed = member(i);
    row[0] = seed[0];
    row[1] = seed[1];
    row[2] = seed[2];
    // The stored hash never belongs in the file; a card with a password shows 已设置 and one without
    // stays empty.
    row[6] = seed[3].isEmpty() ? QString() : QStringLiteral("已设置");
    row[14] = QStringLiteral("12.5");
    row[19] = seed[6];
    return row;
}

// The kinds of a member row's cells in the workbook: the card price and points are empty here, the
// balance a number with two decimals.
QStringList exported_kinds() {
    QStringList kinds(21, QStringLiteral("text"));
    kinds[14] = QStringLiteral("number 0.00");
    return kinds;
}

// Gives each test a home folder of its own with a desktop, a folder to export to, and records of
// the messages shown and of the files handed over for opening.
class MemberExport : public StoreTest {
protected:
    // Members 0 … count-1 of the store on the server (and one of another store).
    void seed_server(int count) {
        // Clearing first lets a test seed several times with different counts.
        ASSERT_TRUE(server.clear_table(kMembers));
        // The other store's member goes in first, so an export without the store filter would be
        // one row too long and shifted from its first row on.
        QList<QStringList> rows{member(9999, QStringLiteral("别店"))};
        for (int i = 0; i < count; ++i)
            rows << member(i);
        ASSERT_TRUE(server.insert_rows(kMembers, kSeedFields, rows));
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        // The export dialog proposes the desktop only when that folder exists, and export_to
        // expects it there.
        ASSERT_TRUE(home.make_desktop());
    }
    // Clicks the export; the dialog, proposing 会员信息.xlsx on the desktop, is answered with the path,
    // or cancelled when it is empty.
    void export_to(MemberExportWindow& window, const QString& path) {
        // Has to be set up before the click: the dialog is modal, so the click returns only after
        // the dialog has been answered. The path is captured by value for that later call.
        const auto answer = when_modal<QFileDialog>([this, path](QFileDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("请选择保存位置"));
            EXPECT_EQ(dialog->selectedFiles().value(0), QDir(home.desktop()).filePath(QStringLiteral("会员信息.xlsx")));
            EXPECT_EQ(dialog->nameFilters(), spreadsheet_or_csv_filters());
            EXPECT_EQ(dialog->selectedNameFilter(), spreadsheet_or_csv_filters().value(1));
            EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xlsx"));
            if (path.isEmpty())
                return dialog->reject();
            choose_file(dialog, path);
        });
        recorder.click_and_check(window.export_button());
    }
    QList<QStringList> server_log() { return server.rows(QStringLiteral("操作日志表"), kLogFields); }
    QList<QStringList> local_log() { return local_rows(QStringLiteral("操作日志表"), kLogFields); }

    MessageRecorder recorder;
    OpenedFiles opened;
    QTemporaryDir folder;
    OwnHome home;
};
} // namespace

TEST_F(MemberExport, OnlineExportWritesEveryPageAndOpensTheFile) {
    // Counts across the loop, because the opened paths and both logs keep growing while the
    // members are seeded anew.
    int exports = 0;
    // An empty store, exactly one full page, and two full pages with a half one.
    for (const int count : {0, 100, 250}) {
        SCOPED_TRACE(count);
        seed_server(count);
        MemberExportWindow window(session());
        EXPECT_EQ(window.count_label()->text(), QString::number(count));
        EXPECT_EQ(window.progress_bar()->maximum(), std::max(count, 1)); // 0 would make it a busy bar
        // Given without a suffix, so the .xlsx expected below has to come from the dialog's
        // default suffix.
        const QString path = folder.filePath(QStringLiteral("members%1").arg(count));
        export_to(window, path);
        ++exports;
        EXPECT_EQ(recorder.messages, QStringList{kExportDoneMessage});
        EXPECT_EQ(window.member_list()->topLevelItemCount(), count);
        // Also holds for the empty store, where the bar must go from its maximum of 1 to full
        // although no member was written.
        EXPECT_EQ(window.progress_bar()->value(), window.progress_bar()->maximum());
        ASSERT_EQ(opened.paths.size(), exports);
        EXPECT_EQ(opened.paths.last(), path + QStringLiteral(".xlsx"));

        const WorkbookContent content = read_workbook(opened.paths.last());
        ASSERT_TRUE(content.error.isEmpty()) << content.error.toStdString();
        ASSERT_EQ(content.rows.size(), count + 1);
        EXPECT_EQ(content.rows[0], member_exports::header());
        // Spelled out because the comparison above uses the program's own header and would follow
        // a change made there.
        EXPECT_EQ(content.rows[0][19], QStringLiteral("维护情况"));
        EXPECT_EQ(content.kinds[0], QStringList(21, QStringLiteral("text")));
        // Row 0 is the header, so member i stands in row i + 1.
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(content.rows[i + 1], exported(i)) << i;
            ASSERT_EQ(content.kinds[i + 1], exported_kinds()) << i;
        }
        EXPECT_EQ(server_log(), QList<QStringList>(exports, kLogLine));
        EXPECT_EQ(local_log(), QList<QStringList>(exports, kLogLine));
    }
    // Pages of 100 as the server names the next one: a page of exactly 100 needs no second request.
    const struct {
        int seeded, requests;
    } cases[] = {{0, 1}, {99, 1}, {100, 1}, {101, 2}, {250, 3}};
    for (const auto& c : cases) {
        seed_server(c.seeded);
        QList<int> sizes;
        // The callback gets each page, and the result is the number of requests. 250 members come
        // as 100, 100 and 50, hence 3.
        const auto requests =
            member_exports::list_members(session(), [&](const QList<QStringList>& page) { sizes << int(page.size()); });
        EXPECT_EQ(requests, c.requests) << c.seeded;
        EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), c.seeded) << c.seeded;
        EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), 100) << c.seeded;
    }
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(MemberExport, TheManagementWindowOpensTheExport) {
    MemberManagementWindow management(session());
    EXPECT_EQ(management.export_button()->text(), QStringLiteral("导出会员"));
    bool shown = false;
    // Runs while the click below is still waiting in the modal window. The reject() closes that
    // window and lets the click return.
    const auto close = when_modal<MemberExportWindow>([&](MemberExportWindow* window) {
        shown = window->windowTitle() == QStringLiteral("导出会员");
        window->reject();
    });
    management.export_button()->click();
    EXPECT_TRUE(shown);
}

TEST_F(MemberExport, AStoreWithoutTheRightIsRefusedOnBothRoadsAndByTheServer) {
    seed_server(3);
    // Gives the offline pass a member it could export, so its empty list comes from the refusal
    // and not from an empty table.
    ASSERT_TRUE(seed_local_row(kMembers, kSeedFields, member(1)));
    ASSERT_TRUE(server.run_tool({"export-right", "acct1", "总店", "否"}));
    // The tool accepts only 是 or 否 as the right, and any other word must fail.
    EXPECT_FALSE(server.run_tool({"export-right", "acct1", "总店", "也许"}));
    for (const bool offline : {false, true}) {
        session().offline = offline;
        MemberExportWindow window(session());
        recorder.click_and_check(window.export_button()); // no dialog opens
        EXPECT_EQ(recorder.messages, QStringList{kNoExportRight}) << offline;
        EXPECT_EQ(window.member_list()->topLevelItemCount(), 0);
    }
    session().offline = false;
    EXPECT_TRUE(opened.paths.isEmpty());
    EXPECT_TRUE(server_log().isEmpty());
    EXPECT_TRUE(local_log().isEmpty());
    EXPECT_TRUE(read_offline_queue().isEmpty());
    // The window is not the only guard: the server refuses the pages.
    const auto page = request_record_set(session(), command::member_export_page, {{"偏移", "0"}});
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().message, kNoExportRight);

    ASSERT_TRUE(server.run_tool({"export-right", "acct1", "总店", "是"}));
    EXPECT_EQ(member_exports::allowed(session()), true);
    // The offline pass above was refused, so a yes here means the newer online answer has replaced
    // the older one.
    session().offline = true;
    EXPECT_EQ(member_exports::allowed(session()), true); // the online answer was kept
    session().offline = false;
    // The right has been given back and the session is online, so only the offset itself can be
    // the reason for the refusal.
    for (const char* offset : {"-1", "abc", "1.5"})
        EXPECT_FALSE(request_record_set(session(), command::member_export_page, {{"偏移", offset}})) << offset;
}

TEST_F(MemberExport, ARightTakenAwayMidWayEndsTheListWithTheRefusal) {
    // Three pages: even if the second was already on its way when the right is taken, the third is
    // still to be refused.
    seed_server(250);
    QList<QStringList> handed;
    const auto listed = member_exports::list_members(session(), [&](const QList<QStringList>& page) {
        // True only for the first page, so the right is withdrawn once, in the middle of the
        // listing.
        if (handed.isEmpty())
            EXPECT_TRUE(server.run_tool({"export-right", "acct1", "总店", "否"}));
        handed << page;
    });
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().message, kNoExportRight);
    // The second page was asked for before the first was handed on, so it may come; the third never.
    ASSERT_GE(handed.size(), 100);
    ASSERT_LE(handed.size(), 200);
    // What was handed on before the refusal must be an unbroken run from member 0, without gaps or
    // repeats.
    for (int i = 0; i < handed.size(); ++i)
        ASSERT_EQ(handed[i][0], member(i)[0]) << i;
    EXPECT_EQ(member_exports::allowed(session()), false); // the next request has its own reply
}

TEST_F(MemberExport, ACancelledDialogWritesAndLogsNothing) {
    seed_server(2);
    MemberExportWindow window(session());
    export_to(window, QString());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    EXPECT_EQ(window.member_list()->topLevelItemCount(), 2); // the list keeps what was loaded
    EXPECT_TRUE(opened.paths.isEmpty());
    EXPECT_TRUE(server_log().isEmpty());
    EXPECT_TRUE(local_log().isEmpty());
}

TEST_F(MemberExport, ALogLineThatFindsNoServerAfterTheFileWasWrittenIsQueued) {
    seed_server(2);
    MemberExportWindow window(session());
    const QString path = folder.filePath(QStringLiteral("written.xlsx"));
    // Answers the dialog itself instead of using export_to, because the server has to stop between
    // the loading of the members and the writing of the log line.
    const auto answer = when_modal<QFileDialog>([&](QFileDialog* dialog) {
        server.stop(); // the members are loaded; the log line will find no server
        choose_file(dialog, path);
    });
    recorder.click_and_check(window.export_button());
    // The missing server is not reported: the file is written, so the user sees the usual success
    // message and nothing else.
    EXPECT_EQ(recorder.messages, QStringList{kExportDoneMessage});
    EXPECT_EQ(opened.paths, QStringList{path});
    EXPECT_EQ(read_workbook(path).rows.size(), 3);
    // The failed log line has switched the session to offline, and the line waits in the queue.
    EXPECT_TRUE(session().offline);
    EXPECT_EQ(read_offline_queue().size(), 1);
    EXPECT_TRUE(window.export_button()->isEnabled());
}

TEST_F(MemberExport, TheCsvChoiceWritesRealCsv) {
    seed_server(2);
    MemberExportWindow window(session());
    const QString path = folder.filePath(QStringLiteral("会员.csv"));
    export_to(window, path);
    EXPECT_EQ(recorder.messages, QStringList{kExportDoneMessage});
    ASSERT_EQ(opened.paths, QStringList{path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The CSV is GBK text with CR LF line ends, so it is decoded before it is split.
    const QStringList lines = from_gbk(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // header, two members, the empty rest after the last CR LF
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"卡号\",\"客户姓名\""))) << lines[0].toStdString();
    // Member 0 has a password, so its seventh cell reads 已设置. The quoted card number keeps all six
    // digits.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"000000\",\"会员0\",\"01380\",\"\",\"\",\"\",\"已设置\"")))
        << lines[1].toStdString();
    // The hash must not turn up in any column of the line.
    EXPECT_FALSE(lines[1].contains(member(0)[3]));
}

TEST_F(MemberExport, OfflineExportListsTheStoresLocalRowsAndQueuesTheLogLine) {
    // A local row of another store; the count of 2 below shows that the offline road filters by
    // store as well.
    ASSERT_TRUE(seed_local_row(kMembers, kSeedFields, member(7, QStringLiteral("别店"))));
    for (const int i : {1, 2})
        ASSERT_TRUE(seed_local_row(kMembers, kSeedFields, member(i)));
    session().offline = true;
    MemberExportWindow window(session());
    EXPECT_EQ(window.count_label()->text(), QStringLiteral("2"));
    export_to(window, folder.filePath(QStringLiteral("offline.xlsx")));
    EXPECT_EQ(recorder.messages, QStringList{kExportDoneMessage});
    ASSERT_EQ(opened.paths, QStringList{folder.filePath(QStringLiteral("offline.xlsx"))});
    const WorkbookContent content = read_workbook(opened.paths.first());
    ASSERT_EQ(content.rows.size(), 3);
    EXPECT_EQ(content.rows[1], exported(1));
    EXPECT_EQ(content.rows[2], exported(2));
    // The line is in the local log at once, while the server gets it only through the queue.
    EXPECT_EQ(local_log(), QList<QStringList>{kLogLine});
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1);
    ASSERT_EQ(queue[0].size(), 1);
    EXPECT_TRUE(queue[0][0].contains(QStringLiteral("}{导出会员资料}{0}{老板}{导出会员资料}{"))) << queue[0][0].toStdString();
    EXPECT_TRUE(server_log().isEmpty());

    // The queue can be sent only over the online road, so the flag is reset before the
    // synchronising.
    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()), SyncResult::Done);
    // Exactly one line: the replay brings the queued entry over and adds none of its own.
    EXPECT_EQ(server_log(), QList<QStringList>{kLogLine});
}


TEST_F(MemberExport, TheDialogStartsOnTheDesktopElseAtHomeAndItsProposalIsWritten) {
    seed_server(1);
    // SetUp has already made the desktop, so it is removed to let the first pass fall back to the
    // home folder.
    ASSERT_TRUE(QDir(home.desktop()).removeRecursively());
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop);
        if (desktop)
            ASSERT_TRUE(home.make_desktop());
        const QString expected = QDir(desktop ? home.desktop() : home.home()).filePath(QStringLiteral("会员信息.xlsx"));
        MemberExportWindow window(session());
        QString proposed;
        const auto answer = when_modal<QFileDialog>([&](QFileDialog* dialog) {
            proposed = dialog->selectedFiles().value(0);
            // QFileDialog declares accept() protected while QDialog has it public. The cast only
            // gets past the access check; the call is virtual and still runs the file dialog's own
            // version.
            static_cast<QDialog*>(dialog)->accept(); // the proposal as it is
        });
        recorder.click_and_check(window.export_button());
        EXPECT_EQ(proposed, expected);
        EXPECT_EQ(recorder.messages, QStringList{kExportDoneMessage});
        // The paths add up over both passes: index 0 is the file in the home folder, index 1 the
        // one on the desktop.
        EXPECT_EQ(opened.paths.value(desktop ? 1 : 0), expected);
        EXPECT_EQ(read_workbook(expected).rows.size(), 2);
    }
}

TEST_F(MemberExport, AFailedWriteSaysWhyInChineseAndLeavesNoStatus) {
    seed_server(1);
    const QString gone = folder.filePath(QStringLiteral("拔掉的U盘"));
    const QString path = QDir(gone).filePath(QStringLiteral("会员.xlsx"));
    // The folder must exist while the file is being chosen and be gone by the time it is written,
    // so that the write fails and not the dialog.
    ASSERT_TRUE(QDir().mkpath(gone));
    MemberExportWindow window(session());
    const auto answer = when_modal<QFileDialog>([&](QFileDialog* dialog) {
        choose_file(dialog, path, [&] { ASSERT_TRUE(QDir(gone).removeRecursively()); });
    });
    recorder.click_and_check(window.export_button());
    EXPECT_EQ(recorder.messages,
              QStringList{QStringLiteral("文件无法写入：%1（文件夹不存在）").arg(QDir::toNativeSeparators(path))});
    // After the failure no progress text may stay behind, and nothing is opened or logged.
    EXPECT_TRUE(window.status_label()->text().isEmpty()) << window.status_label()->text().toStdString();
    EXPECT_TRUE(opened.paths.isEmpty());
    EXPECT_TRUE(server_log().isEmpty());
}

TEST_F(MemberExport, AWrittenFileNoProgramOpensIsTold) {
    seed_server(1);
    // Set before the export, since the opening follows directly on the writing.
    opened.refuse();
    MemberExportWindow window(session());
    const QString path = folder.filePath(QStringLiteral("会员.xlsx"));
    export_to(window, path);
    // Two messages in this order: the export itself succeeded, and only then comes the word that
    // the file could not be opened, with its path.
    EXPECT_EQ(recorder.messages,
              (QStringList{kExportDoneMessage, QStringLiteral("文件已保存，但无法打开：%1").arg(QDir::toNativeSeparators(path))}));
    // The refused opening leaves the file in place, complete with header and member.
    EXPECT_EQ(read_workbook(path).rows.size(), 2);
    EXPECT_TRUE(window.status_label()->text().isEmpty());
}
