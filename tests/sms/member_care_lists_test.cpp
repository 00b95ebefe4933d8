// The birthday reminder list and the member card list against the real qelmar-server, and the
// birthday list offline: the coming birthdays across the new year, the unexpired cards and their sorts.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sms/birthday_list_window.h"
#include "sms/member_card_list_window.h"
#include "sms/member_care_store.h"

#include "support/export_answers.h"
#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"
#include "support/workbook_reader.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
const QStringList kFields{"卡号", "客户姓名", "客户手机号", "客户生日", "卡类型", "到期日期", "状态", "卡片余额", "授权账号", "授权门店"};

QStringList member(const QString& card, const QString& birthday, const QString& state = QStringLiteral("正常"),
                   const QString& expiry = {}, const QString& balance = {}, const QString& store = QStringLiteral("总店")) {
    return {card, QStringLiteral("客户") + card, QStringLiteral("0138") + card, birthday, QStringLiteral("储值卡"),
            expiry, state, balance, QStringLiteral("acct1"), store};
}

QStringList column(const QTreeWidget& list, int index) {
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(index);
    return texts;
}

QString birthday_of(const QDate& day) { return QStringLiteral("1990年%1月%2日").arg(day.month()).arg(day.day()); }

class MemberCare : public StoreTest {
protected:
    void seed_both_roads(const QList<QStringList>& rows) {
        ASSERT_TRUE(server.insert_rows(kMembers, kFields, rows));
        for (const QStringList& row : rows)
            ASSERT_TRUE(seed_local_row(kMembers, kFields, row));
    }

    // Card number → days of the listed members, and the number of pages handed over.
    QMap<QString, QString> listed(double interval, const QDate& today, int* pages = nullptr) {
        QMap<QString, QString> days;
        const auto result = member_care::list_birthdays(session(), interval, today, [&](const CareRows& rows) {
            if (pages)
                ++*pages;
            for (const QStringList& row : rows)
                days.insert(row[0], row[5]);
        });
        EXPECT_TRUE(result) << (result ? "" : result.error().message.toStdString());
        return days;
    }

    MessageRecorder recorder;
};
} // namespace

TEST(BirthdayDays, NextBirthdayInWholeDays) {
    const struct {
        QDate today;
        const char* birthday;
        int days; // -1: unreadable
    } cases[] = {
        {QDate(2025, 6, 10), "1990年6月11日", 1},
        {QDate(2025, 6, 10), "1990年6月10日", 365}, // today's: next year's
        {QDate(2025, 6, 10), "1990年6月9日", 364},
        {QDate(2025, 12, 31), "1985年1月2日", 2},
        {QDate(2025, 2, 27), "2000年2月29日", 1},  // 28 February in 2025
        {QDate(2024, 2, 27), "2000年2月29日", 2},
        {QDate(2025, 2, 28), "2000年2月29日", 365}, // today as 28 February: 2026's
        {QDate(2025, 6, 10), "1990年06月011日0时00分00秒", 1},
        {QDate(2025, 6, 10), "1990年2月30日", -1},
        {QDate(2025, 6, 10), "6月11日", -1},
        {QDate(2025, 6, 10), "", -1},
    };
    for (const auto& c : cases) {
        const std::optional<int> days = member_care::days_to_next_birthday(QString::fromUtf8(c.birthday), c.today);
        EXPECT_EQ(days.value_or(-1), c.days) << c.birthday << " " << c.today.toString().toStdString();
    }
}

TEST_F(MemberCare, ComingBirthdaysAreTheSameOnBothRoads) {
    seed_both_roads({member("C1", "1990年6月11日"), member("C2", "1990年6月10日"), member("C3", "1985年1月2日"),
                     member("C4", "2000年2月29日"), member("C5", "1990年6月11日", "冻结"),
                     member("C6", "不是日期"), member("C7", "1990年6月13日0时00分00秒"),
                     member("C8", "1990年6月11日", "正常", {}, {}, "别店")});
    using Days = QMap<QString, QString>;
    const struct {
        QDate today;
        double interval;
        Days days;
    } cases[] = {
        {QDate(2025, 6, 10), 1, {{"C1", "1"}}},
        {QDate(2025, 6, 10), 0, {}},
        {QDate(2025, 6, 10), 3, {{"C1", "1"}, {"C7", "3"}}},
        {QDate(2025, 6, 10), 2.5, {{"C1", "1"}}},
        {QDate(2025, 12, 31), 2, {{"C3", "2"}}},
        {QDate(2025, 2, 27), 1, {{"C4", "1"}}},
    };
    for (const bool offline : {false, true}) {
        session().offline = offline;
        for (const auto& c : cases)
            EXPECT_EQ(listed(c.interval, c.today), c.days) << offline << " " << c.today.toString().toStdString();
    }
}

TEST_F(MemberCare, ManyMembersComePageByPage) {
    const QDate today(2025, 6, 10);
    QList<QStringList> rows;
    for (int i = 0; i < 1201; ++i)
        rows << member(QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("1990年6月11日"));
    ASSERT_TRUE(server.insert_rows(kMembers, kFields, rows));
    int pages = 0;
    EXPECT_EQ(listed(1, today, &pages).size(), 1201);
    EXPECT_EQ(pages, 3);
    for (const char* offset : {"-1", "abc", "1.5"}) {
        const auto reply = query_once(session(), command::birthday_page, {{"偏移", offset}});
        EXPECT_FALSE(reply) << offset;
    }
}

TEST_F(MemberCare, IntervalChecksAndTheListOfTheWindow) {
    const QDate tomorrow = QDate::currentDate().addDays(1);
    ASSERT_TRUE(server.insert_rows(kMembers, kFields, {member("000123", birthday_of(tomorrow) + "0时00分00秒")}));
    BirthdayListWindow window(session());
    window.show();
    const struct {
        const char* interval;
        QStringList messages;
        int rows;
    } cases[] = {
        {"", {"请输入间隔时间！"}, 0}, {"abc", {"间隔时间输入错误！"}, 0}, {"-1", {"间隔时间输入错误！"}, 0},
        {"-0.00000001", {}, 0},        {"0", {}, 0},                         {"1", {}, 1},
    };
    for (const auto& c : cases) {
        recorder.messages.clear();
        window.interval_box()->setText(QString::fromUtf8(c.interval));
        window.query_button()->setFocus();
        window.query_button()->click();
        EXPECT_EQ(recorder.messages, c.messages) << c.interval;
        EXPECT_EQ(window.birthday_list()->topLevelItemCount(), c.rows) << c.interval;
        if (!c.messages.isEmpty())
            EXPECT_EQ(window.focusWidget(), window.interval_box()) << c.interval;
        EXPECT_TRUE(window.busy_indicator()->isHidden());
        EXPECT_TRUE(window.query_button()->isEnabled());
    }
    EXPECT_EQ(list_rows(*window.birthday_list()),
              (QList<QStringList>{{"000123", "储值卡", "客户000123", birthday_of(tomorrow), "0138000123", "1"}}));

    server.stop();
    window.query_button()->click();
    EXPECT_TRUE(window.busy_indicator()->isHidden());
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
}

TEST_F(MemberCare, BirthdayExportEndsWithItsTip) {
    const QDate tomorrow = QDate::currentDate().addDays(1);
    seed_both_roads({member("000123", birthday_of(tomorrow)), member("000124", birthday_of(tomorrow))});
    session().offline = true;
    BirthdayListWindow window(session());
    window.interval_box()->setText(QStringLiteral("1"));
    window.query_button()->click();
    ASSERT_EQ(window.birthday_list()->topLevelItemCount(), 2);

    QTemporaryDir folder;
    OpenedFiles opened;
    QString proposed;
    const auto answer = answer_save_dialog(folder.filePath(QStringLiteral("生日")), &proposed);
    window.export_button()->click();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/生日提醒.xlsx"))) << proposed.toStdString();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("导出完成！")});
    const QString written = folder.filePath(QStringLiteral("生日.xlsx"));
    EXPECT_EQ(opened.paths, QStringList{written});
    const WorkbookContent content = read_workbook(written);
    ASSERT_TRUE(content.error.isEmpty()) << content.error.toStdString();
    const QStringList header{"卡号", "卡类型", "客户姓名", "客户生日", "客户手机号", "距生日天数"};
    EXPECT_EQ(content.rows, QList<QStringList>{header} + list_rows(*window.birthday_list()));
    EXPECT_TRUE(content.all_text_cells);
}

TEST_F(MemberCare, CardListKeepsUnexpiredCardsSortedByExpiryOrBalance) {
    const QDate today = QDate::currentDate();
    const auto day = [&](int offset) {
        const QDate date = today.addDays(offset);
        return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    };
    ASSERT_TRUE(server.insert_rows(kMembers, kFields,
                                   {member("K1", "", "正常", day(30), "50"), member("K2", "", "冻结", day(0), "100"),
                                    member("K3", "", "正常", day(-1), "1000"), member("K4", "", "正常", day(400), "8.5"),
                                    member("K5", "", "正常", "", "1"), member("K6", "", "正常", day(5), "9"),
                                    member("K7", "", "正常", day(1), "5", "别店")}));
    MemberCardListWindow window(session());
    window.text_box()->setText(QStringLiteral("留言"));
    window.load_button()->click();
    EXPECT_EQ(column(*window.card_list(), 0), (QStringList{"K2", "K6", "K1", "K4"}));
    const QStringList first{"K2", "客户K2", "0138K2", "储值卡", day(0), "冻结", "100"};
    EXPECT_EQ(list_rows(*window.card_list()).first(), first);
    EXPECT_TRUE(window.text_box()->text().isEmpty());

    window.sort_option()->setCurrentText(kSortByBalance);
    window.load_button()->click();
    EXPECT_EQ(column(*window.card_list(), 0), (QStringList{"K4", "K6", "K1", "K2"}));
    EXPECT_EQ(column(*window.card_list(), 6), (QStringList{"8.5", "9", "50", "100"}));
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_TRUE(window.load_button()->isEnabled());
}

TEST_F(MemberCare, CardListOfAnEmptyStoreAndOffline) {
    MemberCardListWindow window(session());
    window.load_button()->click();
    EXPECT_EQ(window.card_list()->topLevelItemCount(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
    session().offline = true;
    window.load_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("断网情况下不支持此操作！")});
}
