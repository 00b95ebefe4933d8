// The locker window against the real qelmar-server: creation under the manager password, the changes
// of each locker by its number with the state checked on both sides, the counters recounted, the
// expiry highlight and the search, online and offline with the replay.
#include "app/list_highlight.h"
#include "core/date_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/local_rows.h"
#include "data/server_link.h"
#include "lockers/locker_creation_window.h"
#include "lockers/locker_store.h"
#include "lockers/locker_window.h"
#include "sales/manager_password_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QString kLockers = QStringLiteral("储物柜管理表");
const QString kLog = QStringLiteral("操作日志表");
// The tests index full rows by this order: 0 is the number, 1 the rent date, 2 the state and 7 the
// store. Moving a column means changing those indexes and the seeded rows.
const QStringList kLockerFields{"柜子编号", "租赁日期", "柜子状态", "租赁人", "租赁期限", "收取租金", "授权账号", "授权门店"};
const QStringList kShortFields{"柜子编号", "柜子状态", "授权门店"};
const QStringList kLogFields{"行为", "金额", "类型"};

QString today_text() { return date_text(QDate::currentDate()); }

class Lockers : public StoreTest {
protected:
    // Both readers return the lockers of all stores, in table order. The expected lists therefore
    // contain the other store's locker too, which shows that an operation left it alone.
    QList<QStringList> server_lockers() { return server.rows(kLockers, kShortFields); }
    QList<QStringList> local_lockers() { return local_rows(kLockers, kShortFields); }

    // Lockers 1 … n of the given states on both sides, with another store's locker first.
    void seed(const QStringList& states) {
        // This locker shares the number 1 and the account with the first seeded one and differs in
        // the store. A change that looked at the number alone would hit it, and it moves the
        // store's own lockers one row down in the table.
        const QStringList other{"1", "", kLockerUsed, "", "", "", "acct1", "分店"};
        ASSERT_TRUE(server.insert_row(kLockers, kLockerFields, other));
        ASSERT_TRUE(seed_local_row(kLockers, kLockerFields, other));
        for (int i = 0; i < states.size(); ++i) {
            const QStringList row{QString::number(i + 1), "", states[i], "", "", "", "acct1", "总店"};
            ASSERT_TRUE(server.insert_row(kLockers, kLockerFields, row));
            ASSERT_TRUE(seed_local_row(kLockers, kLockerFields, row));
        }
    }

    // Goes through the button, so the window's own checks run as they do for a user. Callers
    // compare the recorder's messages directly afterwards, without clearing them first.
    void create(LockerCreationWindow& window, const QString& count, const QString& password = "pw123") {
        window.count_box()->setText(count);
        window.password_box()->setText(password);
        recorder.click_and_check(window.create_button());
    }

    // Reads the lockers afresh, online or offline as the session stands, and compares the four
    // labels with that count. Labels that were only adjusted in memory and had drifted from the
    // table would fail here.
    void expect_counts_recounted(const LockerWindow& window) {
        const auto lockers = lockers::list(session());
        ASSERT_TRUE(lockers);
        const LockerCounts counts = lockers::counts(*lockers);
        EXPECT_EQ(window.all_label()->text(), QStringLiteral("共有%1个储物柜").arg(counts.all));
        EXPECT_EQ(window.used_label()->text(), QStringLiteral("已使用%1个储物柜").arg(counts.used));
        EXPECT_EQ(window.free_label()->text(), QStringLiteral("剩余%1个储物柜").arg(counts.free));
        EXPECT_EQ(window.damaged_label()->text(), QStringLiteral("损坏%1").arg(counts.damaged));
    }

    MessageRecorder recorder;
};

// The rows a creation is expected to leave, in the column order of kShortFields: numbers from 1 to
// the count, all free.
QList<QStringList> numbered(int count, const QString& store = QStringLiteral("总店")) {
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringList{QString::number(i), kLockerFree, store};
    return rows;
}

// Picks by the number shown and not by position, since the two part after a deletion. A failed
// assertion leaves only this helper, not the test that called it.
void select_grid_locker(LockerWindow& window, const QString& number) {
    const auto items = window.grid()->findItems(number, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << number.toStdString();
    window.grid()->setCurrentItem(items.first());
}

void select_list_locker(LockerWindow& window, const QString& number) {
    const auto items = window.long_term_list()->findItems(number, Qt::MatchExactly, 0);
    ASSERT_EQ(items.size(), 1) << number.toStdString();
    window.long_term_list()->setCurrentItem(items.first());
}

// Returns the zero-based rows in the highlight colour. A row has to be marked in all six cells or
// in none; a partly coloured row is reported as a failure and not returned.
QList<int> marked_rows(const QTreeWidget& list) {
    QList<int> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        int cells = 0;
        for (int cell = 0; cell < 6; ++cell)
            cells += list.topLevelItem(row)->foreground(cell).color() == kHighlightText ? 1 : 0;
        EXPECT_TRUE(cells == 0 || cells == 6) << row;
        if (cells == 6)
            rows << row;
    }
    return rows;
}
} // namespace

TEST_F(Lockers, CountsOnBothRoadsPutAnotherStateOnlyInAll) {
    // Compares the counts online and offline, then puts the session back online for the steps that
    // follow.
    const auto expect_counts = [&](int all, int used, int free, int damaged) {
        for (const bool offline : {false, true}) {
            session().offline = offline;
            const auto lockers = lockers::list(session());
            ASSERT_TRUE(lockers) << offline;
            const LockerCounts counts = lockers::counts(*lockers);
            EXPECT_EQ((QList<int>{counts.all, counts.used, counts.free, counts.damaged}),
                      (QList<int>{all, used, free, damaged}))
                << offline;
        }
        session().offline = false;
    };
    expect_counts(0, 0, 0, 0);
    // The fifth locker has a state that is none of the three known ones. It counts in the total
    // only, so 5 stands against 1 used, 2 free and 1 damaged.
    seed({kLockerUsed, kLockerFree, kLockerFree, kLockerDamaged, QStringLiteral("维修中")});
    expect_counts(5, 1, 2, 1);
}

TEST_F(Lockers, CreationChecksTheCountAndThePasswordInOrder) {
    LockerCreationWindow window(session());
    const struct {
        const char *count, *password, *message;
    } cases[] = {
        {"1001", "pw123", "数量超出最大值1000,如有需要1000以上请联系！"},
        {"", "pw123", "请输入柜子数量！"},
        {"-1", "pw123", "请输入柜子数量！"},
        {"1.5", "pw123", "请输入柜子数量！"},
        {"abc", "pw123", "请输入柜子数量！"},
        {"5", "", "请输入管理密码！"},
        {"5", "nope", "管理密码输入错误！"},
    };
    // One window serves all the cases, so a refusal must also leave it usable for the next
    // attempt. The tables are checked at the end: none of the refused attempts may have written a
    // row on either side.
    for (const auto& c : cases) {
        create(window, QString::fromUtf8(c.count), QString::fromUtf8(c.password));
        EXPECT_EQ(recorder.messages, QStringList{QString::fromUtf8(c.message)}) << c.count << c.password;
    }
    EXPECT_TRUE(server_lockers().isEmpty());
    EXPECT_TRUE(local_lockers().isEmpty());
}

TEST_F(Lockers, CreationReplacesOnlyThisStoresLockersOnBothSides) {
    const QStringList other{"7", "", kLockerUsed, "", "", "", "acct1", "分店"};
    ASSERT_TRUE(server.insert_row(kLockers, kLockerFields, other));
    ASSERT_TRUE(seed_local_row(kLockers, kLockerFields, other));
    // The second creation is the smaller one on purpose. Had it added to the first or only
    // overwritten equal numbers, lockers 4 to 10 would still be there; expected are 1 to 3 and the
    // other store's locker 7.
    for (const QString count : {"10", "3"}) {
        LockerCreationWindow window(session());
        create(window, count);
        EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("柜子创建完毕！")});
        // Both places are filled by the one argument, so the label has to end at 10/10 and then at
        // 3/3.
        EXPECT_EQ(window.progress_label()->text(), QStringLiteral("创建中请稍等，请勿关闭:  %1/%1").arg(count));
    }
    const QList<QStringList> expected = QList<QStringList>{{"7", kLockerUsed, "分店"}} + numbered(3);
    EXPECT_EQ(server_lockers(), expected);
    EXPECT_EQ(local_lockers(), expected);
    // The server's log writes a colon before the count and the local log a hyphen, so the two are
    // compared with separate texts. Replacing the lockers leaves the earlier log entry in place.
    const QList<QStringList> log{{"创建租赁柜:10个", "0", "系统设置"}, {"创建租赁柜:3个", "0", "系统设置"}};
    EXPECT_EQ(server.rows(kLog, kLogFields), log);
    EXPECT_EQ(local_rows(kLog, kLogFields),
              (QList<QStringList>{{"创建租赁柜-10个", "0", "系统设置"}, {"创建租赁柜-3个", "0", "系统设置"}}));

    // 1000 is the largest count accepted. The 1001 rows are these lockers and the one of the other
    // store; the three created before are gone.
    LockerCreationWindow window(session());
    create(window, "1000");
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("柜子创建完毕！")});
    EXPECT_EQ(server_lockers().size(), 1001);
    EXPECT_EQ(local_lockers().size(), 1001);
}

TEST_F(Lockers, CreationNeedsTheServersApprovalAndTheServerBoundsTheCount) {
    disconnect_server();
    EXPECT_FALSE(lockers::create(session(), 5)); // no manager approval in this session
    EXPECT_TRUE(server_lockers().isEmpty());
    for (const char* count : {"1001", "-1", "2.5", "abc"}) {
        // Approval is given again before each attempt, so that the refusal comes from the count
        // and not from a lacking password.
        ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
        // Sends the command directly, past the checks of the creation window, so the server has to
        // judge the count itself. For 1001 it answers with the same text as for a count that is no
        // number, unlike the window.
        WriteOperation operation(session());
        operation.add(command::create_lockers, {{QStringLiteral("柜子数量"), QString::fromUtf8(count)}});
        const auto applied = operation.commit();
        ASSERT_FALSE(applied) << count;
        EXPECT_EQ(applied.error().message, QStringLiteral("请输入柜子数量！")) << count;
    }
    EXPECT_TRUE(server_lockers().isEmpty());
}

TEST_F(Lockers, OfflineCreationIsRefused) {
    session().offline = true;
    EXPECT_FALSE(open_locker_creation(session()));
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("断网情况下不支持此操作！")});
}

TEST_F(Lockers, RentingLockerFiveChangesThatNumberOnBothSidesOnlineAndOffline) {
    seed({kLockerFree, kLockerFree, kLockerFree, kLockerFree, kLockerFree, kLockerFree});
    // Locker 2 deleted: the row positions no longer name the numbers.
    ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
    // The grid then holds 1, 3, 4, 5 and 6. Locker 5 sits at index 3, so code that derived the
    // number from the position, or the position from the number, would rent the wrong one.
    ASSERT_TRUE(lockers::remove(session(), "2"));
    for (const bool offline : {false, true}) {
        session().offline = offline;
        // Each pass rents a locker of its own, 5 online and 6 offline, so that the replay can be
        // told apart from the direct change.
        const QString number = offline ? QStringLiteral("6") : QStringLiteral("5");
        LockerWindow window(session());
        ASSERT_EQ(window.grid()->count(), 5);
        select_grid_locker(window, number);
        recorder.messages.clear();
        window.rent_short_term();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u' ').toStdString();
        // The local table is checked in both passes: a change made online has to be written there
        // as well, or the lockers would be out of date once the connection is lost.
        const QList<QStringList> local = local_rows(kLockers, kLockerFields);
        const auto row = std::find_if(local.begin(), local.end(), [&](const QStringList& r) {
            return r[0] == number && r[7] == QStringLiteral("总店");
        });
        ASSERT_NE(row, local.end());
        EXPECT_EQ((*row)[1], today_text());
        EXPECT_EQ((*row)[2], kLockerUsed);
        // The used locker of the other store is not counted, so the label shows 1 after the first
        // rental and 2 after the second.
        EXPECT_EQ(window.used_label()->text(), QStringLiteral("已使用%1个储物柜").arg(offline ? 2 : 1));
        expect_counts_recounted(window);
    }
    // The queue is replayed with the session online again. Only this brings the rental of locker 6
    // to the server, after which both tables have to be equal.
    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()), SyncResult::Done);
    const QList<QStringList> expected{{"1", kLockerUsed, "分店"}, {"1", kLockerFree, "总店"}, {"3", kLockerFree, "总店"},
                                      {"4", kLockerFree, "总店"}, {"5", kLockerUsed, "总店"}, {"6", kLockerUsed, "总店"}};
    EXPECT_EQ(server_lockers(), expected);
    EXPECT_EQ(local_lockers(), expected);
    EXPECT_EQ(server.rows(kLog, kLogFields),
              (QList<QStringList>{{"删除租赁柜:2", "0", "系统设置"}, {"办理短租柜:5", "0", "办理租赁柜"},
                                  {"办理短租柜:6", "0", "办理租赁柜"}}));
    // The first local entry, left by the deletion above, is skipped; the two rentals follow in the
    // order they were made. On the server, the replayed rental has the same form of text as the
    // one made online.
    EXPECT_EQ(local_rows(kLog, kLogFields).mid(1),
              (QList<QStringList>{{"办理短租柜-5", "0", "办理租赁柜"}, {"办理短租柜-6", "0", "办理租赁柜"}}));
}

TEST_F(Lockers, EachChangeChecksTheStateOnBothRoads) {
    const QString used = QStringLiteral("错误！已被使用！");
    const QString damaged = QStringLiteral("错误！已标记为损坏，如维修完成请点击收回！");
    // Each row gives the outcome for a free, a used and a damaged locker. Renting needs a free
    // one, a damage report is refused only for a used one, and taking back ends in free from any
    // of the three. Texts beginning with 错误 are refusals, the others the new state.
    const struct {
        LockerChange change;
        QString after_free, after_used, after_damaged; // the state left, or the refusal
    } cases[] = {
        {LockerChange::rent_short, kLockerUsed, used, damaged},
        {LockerChange::damage_short, kLockerDamaged, used, kLockerDamaged},
        {LockerChange::damage_long, kLockerDamaged, used, kLockerDamaged},
        {LockerChange::take_back_short, kLockerFree, kLockerFree, kLockerFree},
        {LockerChange::take_back_long, kLockerFree, kLockerFree, kLockerFree},
    };
    for (const bool offline : {false, true}) {
        for (const auto& c : cases) {
            // Each case changes the lockers, so both tables are emptied and seeded again before
            // the next one. The empty condition deletes all local rows.
            ASSERT_TRUE(server.clear_table(kLockers));
            ASSERT_TRUE(delete_local_rows(kLockers, {}));
            seed({kLockerFree, kLockerUsed, kLockerDamaged});
            session().offline = offline;
            const QString outcomes[] = {c.after_free, c.after_used, c.after_damaged};
            for (int i = 0; i < 3; ++i) {
                const auto changed = lockers::change(session(), c.change, QString::number(i + 1));
                const QString& outcome = outcomes[i];
                const bool refused = outcome.startsWith(QStringLiteral("错误"));
                EXPECT_EQ(!changed, refused) << int(c.change) << i << offline;
                if (!changed) {
                    EXPECT_EQ(changed.error().message, outcome);
                }
                const QStringList seeded{kLockerFree, kLockerUsed, kLockerDamaged};
                // Index i + 1 skips the other store's locker in row 0: for i = 0 it reads locker 1
                // of this store. After a refusal the seeded state has to be unchanged.
                const QString state = local_rows(kLockers, kLockerFields)[i + 1][2];
                EXPECT_EQ(state, refused ? seeded[i] : outcome);
            }
            // No locker 9 exists; a number not found gets the same message as no selection.
            EXPECT_EQ(lockers::change(session(), c.change, "9").error().message, kNoLockerChosen);
            // Offline, a change reaches only the local table until the queue is replayed, so the
            // two sides are compared in the online pass alone.
            if (!offline) {
                EXPECT_EQ(server_lockers(), local_lockers()) << int(c.change);
            }
        }
    }
}

TEST_F(Lockers, TheWindowRefusesBeforeSendingAndTheServerRefusesAStaleGrid) {
    seed({kLockerFree, kLockerDamaged});
    LockerWindow window(session());
    expect_counts_recounted(window);
    // Nothing is selected yet. Locker 2, chosen next, is shown as damaged, so the state in the
    // grid is enough to refuse it.
    window.rent_short_term();
    EXPECT_EQ(recorder.messages, QStringList{kNoLockerChosen});
    select_grid_locker(window, "2");
    recorder.messages.clear();
    window.rent_short_term();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("错误！已标记为损坏，如维修完成请点击收回！")});

    // A second desk rents locker 1 while this grid still shows it free.
    StoreSession other = session();
    // The copied session changes the locker without this window hearing of it. Its grid still says
    // free and lets the rental through, so the refusal has to come from the server. Afterwards the
    // labels must show the true state, with one locker used.
    ASSERT_TRUE(lockers::change(other, LockerChange::rent_short, "1"));
    select_grid_locker(window, "1");
    recorder.messages.clear();
    window.rent_short_term();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("错误！已被使用！")});
    EXPECT_EQ(window.used_label()->text(), QStringLiteral("已使用1个储物柜"));
    expect_counts_recounted(window);

    // Long-term damage report and take-back from the list.
    window.pages()->setCurrentIndex(1);
    select_list_locker(window, "1");
    recorder.messages.clear();
    // Long-term renting words its refusals differently from short-term renting, for used and for
    // damaged lockers alike, so the texts cannot be shared between the two pages.
    window.rent_long_term();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("错误！该柜子已经被使用！")});
    select_list_locker(window, "2");
    recorder.messages.clear();
    window.rent_long_term();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("错误！该柜子损坏，如已修好请选择收回后再办理！")});
    // Taking the damaged locker back makes it free, and the report that follows marks it damaged
    // again. The label therefore returns to 1 after passing through 0.
    window.take_back_long_term();
    select_list_locker(window, "2");
    recorder.messages.clear();
    window.damage_long_term();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("已报损！")});
    EXPECT_EQ(window.damaged_label()->text(), QStringLiteral("损坏1"));
    expect_counts_recounted(window);
}

TEST_F(Lockers, DeletionPassesTheGateAndRefusesARentedLocker) {
    seed({kLockerFree, kLockerUsed});
    LockerWindow window(session());
    select_grid_locker(window, "2");
    {
        // The handler is set up before the deletion is asked for, because that call opens the
        // password window and does not return until it is closed. The block ends the handler's
        // life before the next one is made.
        const auto gate = when_modal<ManagerPasswordWindow>([](ManagerPasswordWindow* gate) {
            gate->password_field()->setText(QStringLiteral("pw123"));
            gate->confirm_admin_password();
        });
        window.delete_selected_locker();
    }
    // The right password does not override the state: a used locker stays, and the logs checked
    // below hold no entry for this attempt.
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("错误！已被使用！")});
    select_grid_locker(window, "1");
    recorder.messages.clear();
    {
        const auto gate = when_modal<ManagerPasswordWindow>([](ManagerPasswordWindow* gate) {
            gate->password_field()->setText(QStringLiteral("pw123"));
            gate->confirm_admin_password();
        });
        window.delete_selected_locker();
    }
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("删除成功！")});
    const QList<QStringList> expected{{"1", kLockerUsed, "分店"}, {"2", kLockerUsed, "总店"}};
    EXPECT_EQ(server_lockers(), expected);
    EXPECT_EQ(local_lockers(), expected);
    // One locker of this store is left, the used number 2; the other store's locker is not in the
    // total.
    EXPECT_EQ(window.all_label()->text(), QStringLiteral("共有1个储物柜"));
    EXPECT_EQ(server.rows(kLog, kLogFields), (QList<QStringList>{{"删除租赁柜:1", "0", "系统设置"}}));
    EXPECT_EQ(local_rows(kLog, kLogFields), (QList<QStringList>{{"删除租赁柜-1", "0", "系统设置"}}));
}

TEST_F(Lockers, ListMarksRentalsEndingWithinSevenDaysAndSearchMatchesWholeCells) {
    const QDate today = QDate::currentDate();
    const struct {
        const char* number;
        int days_left;
        const char* renter;
    } rentals[] = {{"1", 7, "张三"}, {"2", 8, "李四"}, {"3", -7, "5"}, {"4", 3, ""}, {"5", 30, "王五"}};
    for (const auto& rental : rentals) {
        // The term of each rental is 10 days, so a rent date of today + days_left - 10 makes it
        // end days_left days from today. With 7 left, the locker was rented three days ago; with
        // -7, it was rented 17 days ago and ran out a week ago.
        const QString rent_date = date_text(today.addDays(rental.days_left - 10));
        ASSERT_TRUE(server.insert_row(kLockers, kLockerFields,
                                      {rental.number, rent_date, kLockerUsed, QString::fromUtf8(rental.renter), "10",
                                       "30", "acct1", "总店"}));
    }
    LockerWindow window(session());
    QTreeWidget& list = *window.long_term_list();
    ASSERT_EQ(list.topLevelItemCount(), 5);
    // Row 0 ends in exactly 7 days and is still marked, row 1 with 8 is not. The overdue row 2 is
    // marked too. Row 3 ends in 3 days but has no renter and stays plain.
    EXPECT_EQ(marked_rows(list), (QList<int>{0, 2}));

    window.search_box()->clear();
    window.search_long_term_list();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("请输入查找内容！")});
    const struct {
        const char* text;
        // The text 5 finds the renter called 5 in row 2 and locker number 5 in row 4, but 王 does
        // not find 王五, since a cell has to match as a whole. Each search replaces the marks before
        // it, those for expiry included, so a search without a hit leaves no row marked.
        QList<int> rows;
    } searches[] = {{"5", {2, 4}}, {"王", {}}, {"李四", {1}}};
    for (const auto& search : searches) {
        window.search_box()->setText(QString::fromUtf8(search.text));
        window.search_long_term_list();
        EXPECT_EQ(marked_rows(list), search.rows) << search.text;
    }
}

TEST_F(Lockers, RendersTheGridAndTheList) {
    seed({kLockerFree, kLockerUsed, kLockerDamaged, kLockerFree, kLockerFree, kLockerUsed});
    LockerWindow window(session());
    window.show();
    const QString folder = QStringLiteral(QELMAR_TEST_OUTPUT_DIR "/windows");
    // Saving an image does not create folders, so the path is made first.
    QDir().mkpath(folder);
    // The pictures are for looking at: the test only checks that they could be written and
    // compares them with nothing. The second is taken after switching pages, since a tab widget
    // shows one page at a time.
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/lockers_grid.png")));
    window.pages()->setCurrentIndex(1);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/lockers_list.png")));
}
