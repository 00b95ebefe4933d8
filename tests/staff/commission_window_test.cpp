// The commission window against the real qelmar-server and offline: a month's card sales and service
// amounts totalled per staff name (the same rows on both roads), the calculation, and the export.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "staff/commission.h"
#include "staff/commission_window.h"

#include "support/export_answers.h"
#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"
#include "support/workbook_reader.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
const QString kRenewals = QStringLiteral("续费记录表");
const QString kLog = QStringLiteral("操作日志表");
const QStringList kMemberFields{"卡号", "接待客服", "办卡价格", "办理日期", "状态", "授权账号", "授权门店"};
const QStringList kRenewalFields{"日期", "续费金额", "续费卡号", "接待客服", "授权账号", "授权门店"};
const QStringList kLogFields{"时间", "行为", "金额", "操作员", "类型", "授权账号", "授权门店", "提成人员"};

// January 2024 of acct1/总店, beside November, February, another store and another account.
const QList<QStringList> kMemberRows{
    {"A001", "小王", "1000", "2024年1月5日", "正常", "acct1", "总店"},
    {"A002", "", "500", "2024年1月6日", "正常", "acct1", "总店"},
    {"A003", "小李", "300", "2024年1月20日", "正常", "acct1", "总店"},
    {"A004", "小王", "800", "2024年11月3日", "正常", "acct1", "总店"},
    {"A005", "小王", "700", "2024年1月7日", "正常", "acct1", "别店"},
};
const QList<QStringList> kRenewalRows{
    {"2024年1月9日", "200", "A001", "小李", "acct1", "总店"},
    {"2024年1月10日", "50.5", "A003", "小王", "acct1", "总店"},
    {"2024年2月1日", "999", "A001", "小李", "acct1", "总店"},
    {"2024年1月11日", "100", "B001", "小李", "acct2", "总店"},
};
const QList<QStringList> kLogRows{
    {"2024年1月3日10时00分00秒", "商品销售", "88", "老板", "超市收银/现金", "acct1", "总店", "小张"},
    {"2024年1月4日10时00分00秒", "商品销售", "12", "老板", "超市收银/现金", "acct1", "总店", ""},
    {"2024年1月5日10时00分00秒", "商品销售", "20", "老板", "超市收银/现金", "acct1", "总店", "小李"},
    {"2024年1月6日10时00分00秒", "商品销售", "30.3", "老板", "超市收银/现金", "acct1", "总店", "小张"},
    {"2024年11月1日10时00分00秒", "商品销售", "40", "老板", "超市收银/现金", "acct1", "总店", "小张"},
    {"2024年1月7日10时00分00秒", "商品销售", "50", "老板", "超市收银/现金", "acct1", "别店", "小张"},
};
const QList<QStringList> kCardSalesTotals{{"小王", "1050.5"}, {"小李", "500"}};
const QList<QStringList> kServiceTotals{{"小张", "118.3"}, {"小李", "20"}};

class Commission : public StoreTest {
protected:
    void seed_both_roads() {
        const auto seed = [this](const QString& table, const QStringList& fields, const QList<QStringList>& rows) {
            for (const QStringList& row : rows) {
                ASSERT_TRUE(server.insert_row(table, fields, row));
                ASSERT_TRUE(seed_local_row(table, fields, row));
            }
        };
        seed(kMembers, kMemberFields, kMemberRows);
        seed(kRenewals, kRenewalFields, kRenewalRows);
        seed(kLog, kLogFields, kLogRows);
    }
};
} // namespace

TEST(CommissionArithmetic, TotalsByExactNameInOrderOfFirstAppearance) {
    const QList<StaffTotal> totals = staff_totals({{"小王", "10"}, {"", "99"}, {"xiao", "1"}, {"小王", "2.5"},
                                                   {"XIAO", "3"}, {"小李", "abc"}, {"小李", "4"}});
    QList<QStringList> rows;
    for (const StaffTotal& total : totals)
        rows << QStringList{total.name, total.total};
    EXPECT_EQ(rows, (QList<QStringList>{{"小王", "12.5"}, {"xiao", "1"}, {"XIAO", "3"}, {"小李", "4"}}));
}

TEST(CommissionArithmetic, CalculationFromTheRawTotal) {
    const struct {
        const char *raw, *task, *ratio, *amount, *ratio_cell, *commission;
    } cases[] = {
        {"100", "100", "10", "0", "10%", "未达标"},          // equal to the task: not reached
        {"1234.567", "", "10", "1234.567", "10%", "123.46"}, // no task
        {"10.05", "0", "10", "10.05", "10%", "1.01"},        // 1.005 rounds up as a decimal
        {"50", "100", "5", "-50", "5%", "未达标"},
        {"300", "abc", "12.5", "300", "12.5%", "37.5"},      // a task that is no number counts as 0
        {"300", "100", "abc", "200", "abc%", "0"},
    };
    for (const auto& c : cases) {
        const CommissionCells cells = commission_cells(QString::fromUtf8(c.raw), QString::fromUtf8(c.task), QString::fromUtf8(c.ratio));
        EXPECT_EQ(cells.amount, QString::fromUtf8(c.amount)) << c.raw;
        EXPECT_EQ(cells.ratio, QString::fromUtf8(c.ratio_cell)) << c.raw;
        EXPECT_EQ(cells.commission, QString::fromUtf8(c.commission)) << c.raw;
    }
}

TEST_F(Commission, TheMonthsTotalsAreTheSameOnlineAndOffline) {
    seed_both_roads();
    MessageRecorder recorder;
    CommissionWindow window(session());
    window.month_box()->setDate(QDate(2024, 1, 15));
    for (const bool offline : {false, true}) {
        session().offline = offline;
        window.card_sales_button()->click();
        EXPECT_EQ(list_rows(*window.commission_list(), 2), kCardSalesTotals) << offline;
        window.service_button()->click();
        EXPECT_EQ(list_rows(*window.commission_list(), 2), kServiceTotals) << offline;
    }
    window.month_box()->setDate(QDate(2024, 3, 1));
    window.card_sales_button()->click();
    EXPECT_EQ(window.commission_list()->topLevelItemCount(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(Commission, AnotherStoresLogIsRefused) {
    const auto reply = request_record_set(session(), command::service_commission,
                                          {{"日志表", "acct1别店操作日志表"}, {"月份", "2024年1月"}});
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, QStringLiteral("日志表名与门店不符"));
}

TEST_F(Commission, CalculatingTwiceGivesTheSameRowsAndAQueryStartsAgain) {
    seed_both_roads();
    MessageRecorder recorder;
    CommissionWindow window(session());
    window.month_box()->setDate(QDate(2024, 1, 15));
    window.card_sales_button()->click();
    window.calculate_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("请输入提成比例！")});
    EXPECT_EQ(list_rows(*window.commission_list(), 4), (QList<QStringList>{{"小王", "1050.5", "", ""}, {"小李", "500", "", ""}}));

    window.task_box()->setText(QStringLiteral("500"));
    window.ratio_box()->setText(QStringLiteral("10"));
    const QList<QStringList> calculated{{"小王", "550.5", "10%", "55.05"}, {"小李", "0", "10%", "未达标"}};
    window.calculate_button()->click();
    EXPECT_EQ(list_rows(*window.commission_list(), 4), calculated);
    window.calculate_button()->click();
    EXPECT_EQ(list_rows(*window.commission_list(), 4), calculated);
    window.card_sales_button()->click();
    EXPECT_EQ(list_rows(*window.commission_list(), 4), (QList<QStringList>{{"小王", "1050.5", "", ""}, {"小李", "500", "", ""}}));
}

TEST_F(Commission, BothQueryButtonsAreOffWhileAQueryRuns) {
    CommissionWindow window(session());
    MessageRecorder card_sales([&] { return window.card_sales_button(); });
    server.stop();
    card_sales.click_and_check(window.card_sales_button());
    EXPECT_EQ(card_sales.messages, QStringList{kConnectFailedMessage});
    EXPECT_TRUE(window.service_button()->isEnabled());
    session().offline = false; // the failure switched the desk offline; the server is asked again
    MessageRecorder service([&] { return window.service_button(); });
    service.click_and_check(window.card_sales_button());
    EXPECT_EQ(service.messages, QStringList{kConnectFailedMessage});
    service.click_and_check(window.service_button());
}

TEST_F(Commission, ExportWritesTheListAndOpensTheWrittenFile) {
    seed_both_roads();
    MessageRecorder recorder;
    CommissionWindow window(session());
    window.month_box()->setDate(QDate(2024, 1, 15));
    window.card_sales_button()->click();
    window.ratio_box()->setText(QStringLiteral("10.0"));
    window.calculate_button()->click();

    QTemporaryDir folder;
    OpenedFiles opened;
    QString proposed;
    const auto answer = answer_save_dialog(folder.filePath(QStringLiteral("一月提成")), &proposed);
    window.export_button()->click();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/提成管理.xlsx"))) << proposed.toStdString();
    const QString written = folder.filePath(QStringLiteral("一月提成.xlsx"));
    EXPECT_EQ(opened.paths, QStringList{written});
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("导出完成！")});
    const WorkbookContent content = read_workbook(written);
    ASSERT_TRUE(content.error.isEmpty()) << content.error.toStdString();
    EXPECT_EQ(content.rows, (QList<QStringList>{{"员工姓名", "提成金额", "提成比例", "计算结果"},
                                                {"小王", "1050.5", "10.0%", "105.05"},
                                                {"小李", "500", "10.0%", "50"}}));
    EXPECT_TRUE(content.all_text_cells);
    EXPECT_TRUE(window.export_button()->isEnabled());
}
