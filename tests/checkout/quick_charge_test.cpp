// The quick-charge keys end to end against the real qelmar-server, online and offline with the replay.
#include "checkout/quick_charge.h"

#include "app/main_window.h"

#include "core/date_text.h"
#include "core/gbk_text.h"
#include "core/text_helpers.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "platform/print_device.h"
#include "printing/receipt_layout.h"
#include "protocol/table_definitions.h"
#include "sales/hot_key_store.h"

#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int kF3 = kFirstHotKeyId + 2;
constexpr int kF5 = kFirstHotKeyId + 4;
const QString kBinding = QStringLiteral("洗剪吹 40￥");
const QStringList kDayFields{"日期", "现金笔数", "现金金额", "非会员消费数量", "非会员消费金额", "pos笔数", "授权账号",
                             "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};

QString today() { return date_text(QDate::currentDate()); }

// The day line after `sales` sales of 40 in cash to walk-in customers.
QList<QStringList> day_line_after(int sales) {
    const QString count = QString::number(sales), sum = QString::number(40 * sales);
    return {{today(), count, sum, count, sum, "", "acct1", "总店"}};
}

QList<QStringList> sale_log_lines(const QString& marker, int sales) {
    return QList<QStringList>(sales, {"非会员消费" + marker + "洗剪吹", "40", "老板", "非会员消费", "acct1", "总店"});
}

// The receipt of one sale of 洗剪吹, at the time the receipt itself names.
QString expected_receipt(const QString& printed) {
    const QString time = quote_text(printed, QStringLiteral("时间: "), QStringLiteral("\r\n"));
    const QString stars = QString(32, QLatin1Char('*'));
    return QStringLiteral("门店名称:总店\r\n") + stars + QStringLiteral("\r\n收费项目:    \r\n洗剪吹\r\n金额:40\r\n") + stars
           + QStringLiteral("\r\n\r\n总消费:40\r\n时间: ") + time
           + QStringLiteral("\r\n收银员: 老板\r\n感谢您的光临，祝您生活愉快\r\n\r\n") + stars + QStringLiteral("\r\n\r\n");
}

class QuickChargeTest : public PrintingStoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        bind_keys({{3, kBinding}});
    }

    // Saved through the hot-key settings: on the server and in the local mirror.
    void bind_keys(const QList<QPair<int, QString>>& bindings) {
        QStringList texts(8);
        for (const auto& [key, text] : bindings)
            texts[key - 1] = text;
        ASSERT_TRUE(hot_keys::save(session(), texts));
    }
    void press(int id) { quick_charge_key(session(), device, id); }

    QList<QStringList> server_day_lines() { return server.rows(table_names::accounts, kDayFields); }
    QList<QStringList> server_sale_logs() {
        QList<QStringList> sales;
        for (const QStringList& line : server.rows(table_names::operation_log, kLogFields))
            if (line[3] == QStringLiteral("非会员消费"))
                sales << line;
        return sales;
    }
    QList<QStringList> local_sale_logs() {
        QList<QStringList> sales;
        for (const QStringList& line : local_rows(table_names::operation_log, kLogFields))
            if (line[3] == QStringLiteral("非会员消费"))
                sales << line;
        return sales;
    }
    void expect_nothing_booked_or_printed() {
        EXPECT_TRUE(server_day_lines().isEmpty());
        EXPECT_TRUE(server_sale_logs().isEmpty());
        EXPECT_TRUE(local_rows(table_names::accounts, kDayFields).isEmpty());
        EXPECT_TRUE(local_sale_logs().isEmpty());
        EXPECT_FALSE(QFile::exists(receipt_copy_path()));
        EXPECT_FALSE(QFile::exists(pdf_path()));
    }

    MessageRecorder recorder;
    PrintDevice device;
};
} // namespace

TEST_F(QuickChargeTest, OnlineKeyBooksTheSaleOnANewDayAndPrintsItsReceipt) {
    for (const QString& stub : {QStringLiteral("否"), QStringLiteral("是")}) {
        SCOPED_TRACE(stub.toStdString());
        session().stub_flag = stub;
        const int sales = stub == QStringLiteral("否") ? 1 : 2;
        QFile::remove(pdf_path());
        press(kF3);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
        // The first sale of the day made the line, on the server and locally; the second adds to it.
        EXPECT_EQ(server_day_lines(), day_line_after(sales));
        EXPECT_EQ(local_rows(table_names::accounts, kDayFields), day_line_after(sales));
        EXPECT_EQ(server_sale_logs(), sale_log_lines(QStringLiteral(":"), sales));
        EXPECT_EQ(local_sale_logs(), sale_log_lines(QStringLiteral("-"), sales));

        // The receipt on the first page, the stub (when set) on a page of its own; the copy holds both.
        const QString printed = device.pages().first().value(0).text;
        const QString receipt = expected_receipt(printed);
        EXPECT_EQ(printed, receipt);
        EXPECT_EQ(device.pages().size(), stub == QStringLiteral("是") ? 2 : 1);
        EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(with_stub_copy(receipt, stub)));
        EXPECT_TRUE(QFile::exists(pdf_path()));
    }
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(QuickChargeTest, RefusedKeysBookAndPrintNothingAndTheNextKeyWorks) {
    // Written straight into the server's row: the hot-key window would refuse the banned word itself.
    const QString banned = QStringLiteral("OR 40￥");
    struct Case {
        const char* what;
        QString binding;
        QString message;
    };
    const QList<Case> cases{
        {"unbound", QString(), QStringLiteral("未设置此快捷键！")},
        {"no blank", QStringLiteral("洗剪吹40￥"), QStringLiteral("未设置此快捷键！")},
        {"price no number", QStringLiteral("洗剪吹 四十￥"), QStringLiteral("未设置此快捷键！")},
        {"log text the filter refuses", banned, QStringLiteral("包含系统屏蔽字:  OR  请删除！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(server.clear_table(QStringLiteral("快捷键表")));
        ASSERT_TRUE(server.insert_row(QStringLiteral("快捷键表"), {"快捷键设置F3", "快捷键设置F5", "授权账号", "授权门店"},
                                      {kBinding, c.binding, "acct1", "总店"}));
        recorder.messages.clear();
        press(kF5);
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        expect_nothing_booked_or_printed();
    }
    recorder.messages.clear();
    press(kF3);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    EXPECT_EQ(server_day_lines(), day_line_after(1));
}

TEST_F(QuickChargeTest, AKeyWhileAChargeRunsIsRefused) {
    QStringList messages;
    // F3 pressed while the message of the unbound F5 is still open.
    set_message_sink([&](MessageKind, const QString& text) {
        messages << text;
        if (messages.size() == 1)
            press(kF3);
    });
    press(kF5);
    EXPECT_EQ(messages, (QStringList{"未设置此快捷键！", "请等待打印完成"}));
    messages.clear();
    set_message_sink([&](MessageKind, const QString& text) { messages << text; });
    expect_nothing_booked_or_printed();
    press(kF3);
    EXPECT_EQ(server_day_lines(), day_line_after(1));
    press(kFirstHotKeyId + 8); // no ninth key
    press(kFirstHotKeyId - 1);
    EXPECT_EQ(server_day_lines(), day_line_after(1));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(QuickChargeTest, OfflineKeyIsQueuedWholeAndTheReplayBooksItOnce) {
    session().offline = true;
    press(kF3);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    EXPECT_EQ(local_rows(table_names::accounts, kDayFields), day_line_after(1));
    EXPECT_EQ(local_sale_logs(), sale_log_lines(QStringLiteral("-"), 1));
    EXPECT_EQ(device.items().value(0).text, expected_receipt(device.items().value(0).text));
    EXPECT_TRUE(server_day_lines().isEmpty());

    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1);
    const QString day = today();
    ASSERT_EQ(queue[0].size(), 4);
    EXPECT_EQ(queue[0][0], "{37}{acct1}{总店}{" + day + "}{acct1}{总店}");
    EXPECT_EQ(queue[0][1], "{38}{acct1}{总店}{40}{acct1}{总店}{" + day + "}");
    EXPECT_EQ(queue[0][2], "{196}{acct1}{总店}{40}{acct1}{总店}{" + day + "}");
    EXPECT_TRUE(queue[0][3].endsWith(QStringLiteral("}{非会员消费:洗剪吹}{40}{老板}{非会员消费}{acct1}{总店}")));

    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()).result, SyncResult::Done);
    EXPECT_EQ(synchronise_offline_queue(session()).result, SyncResult::NothingToDo);
    // As the online sale leaves them.
    EXPECT_EQ(server_day_lines(), day_line_after(1));
    EXPECT_EQ(server_sale_logs(), sale_log_lines(QStringLiteral(":"), 1));
    EXPECT_EQ(local_rows(table_names::accounts, kDayFields), day_line_after(1));
}

TEST_F(QuickChargeTest, TheKeyChargesWithAModalWindowOfTheDeskInFront) {
    MainWindow main_window;
    main_window.register_hot_keys();
    QDialog child(&main_window);
    auto* field = new QLineEdit(&child);
    const auto pressed = when_modal<QDialog>([field](QDialog* dialog) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F3);
        QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier); // no hot key
        dialog->accept();
    });
    child.exec();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    EXPECT_EQ(server_day_lines(), day_line_after(1));
    EXPECT_EQ(server_sale_logs(), sale_log_lines(QStringLiteral(":"), 1));
    EXPECT_TRUE(field->text().isEmpty());
}
