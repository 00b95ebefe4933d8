// Rules of the server alone, in process on a fresh SQLite storage: the takings commands, the service
// items' checks and the one hot-key setting.
#include "protocol/command_catalogue.h"
#include "protocol/record_set.h"
#include "protocol/table_definitions.h"
#include "protocol/wire_codec.h"
#include "server/dispatcher.h"
#include "server/modules/staff.h"
#include "server/schema.h"
#include "server/storage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// SetUp stores the boss under this account and store, and request() writes the same pair into its
// packets, so both sides speak of one store.
const QString kAccount = QStringLiteral("acct1");
const QString kStore = QStringLiteral("总店");
const QString kPassword = QStringLiteral("pw123");
const QString kDay = QStringLiteral("2026年5月5日");

// The fields come in by value, so adding account and store here leaves the caller's own set as it
// was; save_hot_keys relies on nothing more than its setting fields.
QString request(int number, NamedFields fields = {}) {
    fields.insert(kAccountField, kAccount);
    fields.insert(kStoreField, kStore);
    return encode_request(catalogue_entry(number), fields);
}

// An answer unpacked by position: value 0 is the status, 1 the message, 3 the session token and 4
// the encoded records.
struct Reply {
    bool ok = false;
    QString message;
    QString token;
    // Bytes that do not decode leave this empty instead of failing the test, so a test that needs
    // records checks ok or compares the rows themselves.
    RecordSet records;
};

// Each test runs on its own database file with a boss already logged in. Requests go straight into
// handle_packet, with no socket or worker between, so a failure here lies in the rules or the
// storage. The state that links one send() to the next is the database and token_.
class StoreRules : public testing::Test {
protected:
    // The order matters: the application before the storage, the tables before the staff row, and
    // that row before the login that looks it up. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these must outlast SetUp; hence the statics.
        static int argc = 1;
        static char name[] = "store_rules_test";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object at a time, so the first test makes it and later tests
        // in the process find it.
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv); // the SQL drivers are plugins
        ASSERT_TRUE(dir_.isValid());
        StorageConfig config;
        config.database = dir_.filePath(QStringLiteral("server.sqlite"));
        storage_ = Storage::open(config, nullptr);
        // The && stops before the dereference when the storage did not open.
        ASSERT_TRUE(storage_ && create_schema(*storage_));
        ASSERT_EQ(add_staff_row(*storage_, kAccount, kStore, QStringLiteral("boss"), kPassword, QStringLiteral("老板"),
                                QStringLiteral("管理")),
                  StaffAdded::added);
        // token_ is still empty while this packet is built, so the login goes out without a
        // session; the token in its reply then serves the later calls.
        token_ = send(request(command::login, {{QStringLiteral("用户名"), QStringLiteral("boss")},
                                               {QStringLiteral("密码"), kPassword}}))
                     .token;
        ASSERT_FALSE(token_.isEmpty());
    }

    // Packets go out with the current token_ and an empty id.
    Reply send(const QString& text) {
        const WireValues values = handle_packet(*storage_, make_request_packet(text, token_, {}));
        return {values.value(0).as_text() == reply::kOk, values.value(1).as_text(), values.value(3).as_text(),
                RecordSet::decode(values.value(4).bytes).value_or(RecordSet())};
    }
    // The table name must be a known one, since the lookup is dereferenced unchecked. A failed
    // select gives the same empty list as an empty table; the caller below expects one row, so
    // either would show.
    QList<QStringList> rows(const QString& table, const QStringList& fields) {
        const auto found = storage_->select_rows(*find_table(table), fields, {});
        return found ? found->rows() : QList<QStringList>{};
    }

    // Declared before storage_ and therefore destroyed after it: the database is closed before its
    // directory is removed.
    QTemporaryDir dir_;
    std::unique_ptr<Storage> storage_;
    QString token_;
};
} // namespace

// Two bookings on one day must add up on a single line: 12.5 and 7.5 give count 2 and amount 20.
// Issuing a card for cash raises the cash pair and also the count of new members.
TEST_F(StoreRules, TakingsRaiseTheirPairOnTheDayLine) {
    // The comparison goes by position, so the lists in the cases must keep this order: six pairs
    // of count and amount, then the new members.
    const QStringList fields{"现金笔数", "现金金额", "pos笔数", "pos金额", "支付宝笔数", "支付宝金额", "微信笔数", "微信金额",
                             "团购笔数", "团购金额", "非会员消费数量", "非会员消费金额", "新增会员"};
    const struct {
        int command;
        QStringList raised; // the raised fields after 12.5 and then 7.5
    } cases[] = {
        {command::sale_takings_cash, {"2", "20", "", "", "", "", "", "", "", "", "", "", ""}},
        {command::sale_takings_pos, {"", "", "2", "20", "", "", "", "", "", "", "", "", ""}},
        {command::sale_takings_alipay, {"", "", "", "", "2", "20", "", "", "", "", "", "", ""}},
        {command::sale_takings_wechat, {"", "", "", "", "", "", "2", "20", "", "", "", "", ""}},
        {command::sale_takings_group_buy, {"", "", "", "", "", "", "", "", "2", "20", "", "", ""}},
        {command::walk_in_takings, {"", "", "", "", "", "", "", "", "", "", "2", "20", ""}},
        {command::card_issue_takings_cash, {"2", "20", "", "", "", "", "", "", "", "", "", "", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Without this the commands would add to each other's line: the card case would find the
        // cash sale's 2 and 20 and end at 4 and 40.
        storage_->execute(QStringLiteral("DELETE FROM \"账目数据\""));
        // With the table just emptied, the first amount has to create the day's line and the
        // second has to raise it.
        for (const char* amount : {"12.5", "7.5"}) {
            const Reply booked = send(request(c.command, {{"金额", amount}, {"日期", kDay}}));
            EXPECT_TRUE(booked.ok) << booked.message.toStdString();
        }
        // These come after the good bookings so that a wrongly accepted one would show in the
        // totals: -1 would turn 2 and 20 into 3 and 19.
        for (const char* amount : {"abc", "-1", ""}) {
            const Reply refused = send(request(c.command, {{"金额", amount}, {"日期", kDay}}));
            EXPECT_FALSE(refused.ok) << amount;
            EXPECT_EQ(refused.message, QStringLiteral("金额输入错误！")) << amount;
        }
        // One row proves that both bookings met on the same line. Fields the command does not
        // touch stay empty, not 0.
        EXPECT_EQ(rows(table_names::accounts, fields), QList<QStringList>{c.raised});
    }
}

TEST_F(StoreRules, ServiceItemsAreCheckedOnTheServer) {
    ASSERT_TRUE(send(request(command::manager_check, {{"管理密码", kPassword}})).ok);
    // The first item is the name that the duplicate cases collide with. The second covers two
    // limits that must be accepted, a price of 0 and a discount of 10, which stands for no
    // discount.
    ASSERT_TRUE(send(request(command::add_item, {{"项目名称", "洗剪吹"}, {"项目价格", "50"}, {"项目折扣", "8"}})).ok);
    ASSERT_TRUE(send(request(command::add_item, {{"项目名称", "烫发"}, {"项目价格", "0"}, {"项目折扣", "10"}})).ok);
    // A null old_name means adding an item, any other value changing that one. Each case breaks
    // one rule and keeps the other fields valid, so the message shows which check answered. 11 and
    // -0.5 lie just outside the accepted discounts.
    const struct {
        const char *old_name, *name, *price, *discount, *refusal;
    } cases[] = {
        {nullptr, "", "50", "8", "项目名称不能为空"},
        {nullptr, "洗 剪", "50", "8", "项目名称不能包含空格或“￥”！"},
        {nullptr, "洗￥剪", "50", "8", "项目名称不能包含空格或“￥”！"},
        {nullptr, "染发", "abc", "8", "项目价格输入错误！"},
        {nullptr, "染发", "-1", "8", "项目价格输入错误！"},
        {nullptr, "染发", "50", "11", "项目折扣输入错误！不打折请输入10"},
        {nullptr, "染发", "50", "-0.5", "项目折扣输入错误！不打折请输入10"},
        {nullptr, "染发", "50", "", "项目折扣输入错误！不打折请输入10"},
        {nullptr, "洗剪吹", "60", "9", "项目名称设置重复！"},
        {"烫发", "洗剪吹", "60", "9", "项目名称设置重复！"},
        {"没有的", "染发", "60", "9", "要修改的项目不存在！"},
        {"烫发", "烫 发", "60", "9", "项目名称不能包含空格或“￥”！"},
    };
    for (const auto& c : cases) {
        const bool change = c.old_name != nullptr;
        NamedFields fields{{"项目名称", c.name}, {"项目价格", c.price}, {"项目折扣", c.discount}};
        // The old name is sent for a change alone; an add has no such field.
        if (change)
            fields.insert(QStringLiteral("原项目名称"), QString::fromUtf8(c.old_name));
        const Reply refused = send(request(change ? command::change_item : command::add_item, fields));
        EXPECT_FALSE(refused.ok) << c.name;
        EXPECT_EQ(refused.message, QString::fromUtf8(c.refusal)) << c.name;
    }
    // The same name with a new price is a change of that item.
    ASSERT_TRUE(send(request(command::change_item, {{"原项目名称", "烫发"}, {"项目名称", "烫发"}, {"项目价格", "90"},
                                                    {"项目折扣", "10"}}))
                    .ok);
    const Reply items = send(request(command::item_list));
    ASSERT_TRUE(items.ok);
    // The whole list is compared, so it also shows that the refusals wrote nothing: no 染发 was
    // added, and 洗剪吹 still has 50 and 8 after the attempts with 60 and 9.
    EXPECT_EQ(items.records.rows(), (QList<QStringList>{{"洗剪吹", "50", "8"}, {"烫发", "90", "10"}}));
}

TEST_F(StoreRules, OneHotKeySettingByItsFixedName) {
    // The row has to exist before save_hot_keys has something to fill.
    ASSERT_TRUE(send(request(command::create_hot_key_row)).ok);
    NamedFields keys;
    // All the setting fields are sent in one save, F3 with a value and the others empty.
    for (const QString& field : hot_key_setting_fields())
        keys.insert(field, field == QStringLiteral("快捷键设置F3") ? QStringLiteral("洗剪吹 40￥") : QString());
    ASSERT_TRUE(send(request(command::save_hot_keys, keys)).ok);
    const Reply f3 = send(request(command::hot_key_setting, {{"快捷键名", "快捷键设置F3"}}));
    ASSERT_TRUE(f3.ok);
    // Only the field that was asked for comes back, not the whole settings row.
    EXPECT_EQ(f3.records.fields(), QStringList{QStringLiteral("快捷键设置F3")});
    EXPECT_EQ(f3.records.field(QStringLiteral("快捷键设置F3")), QStringLiteral("洗剪吹 40￥"));
    EXPECT_EQ(send(request(command::hot_key_setting, {{"快捷键名", "快捷键设置F1"}})).records.field(
                  QStringLiteral("快捷键设置F1")),
              QString());
    // The name has to match a hot-key setting as a whole: a number outside the set, another
    // column's name, an empty name and a valid name with SQL text behind it all get the same
    // refusal.
    for (const char* name : {"快捷键设置F9", "授权门店", "", "快捷键设置F1 FROM x"}) {
        const Reply refused = send(request(command::hot_key_setting, {{"快捷键名", name}}));
        EXPECT_FALSE(refused.ok) << name;
        EXPECT_EQ(refused.message, QStringLiteral("没有这个快捷键设置")) << name;
    }
}

namespace {
// At file level because Qt's message handler is a plain function pointer and cannot carry state of
// its own.
QStringList logged_warnings;
void record_warning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        logged_warnings << text;
}
} // namespace

// A database of an earlier server holding one key twice still starts; the log names the rows, and the
// unique index comes once they are mended.
TEST_F(StoreRules, AnOldDatabaseHoldingAKeyTwiceStartsAndNamesItsRows) {
    // SetUp's schema holds the unique index, which would refuse the second of the two rows below.
    ASSERT_TRUE(storage_->execute(QStringLiteral("DROP INDEX \"员工表_用户名\"")));
    const TableDefinition& staff = *find_table(table_names::staff);
    // The rows differ in the name alone, so account, store and user name form the same key twice.
    for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙")})
        ASSERT_TRUE(storage_->insert_row(staff, {"twice", "x", name, "员工", kAccount, kStore}));
    logged_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(record_warning);
    const bool started = create_schema(*storage_);
    // Put back before the ASSERT: a failed one leaves the test at once, and later messages would
    // still go to the recorder.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(started);
    // After the index's own failure, the line that names the rows.
    ASSERT_FALSE(logged_warnings.isEmpty());
    EXPECT_TRUE(logged_warnings.last().startsWith(QStringLiteral("员工表:")));
    // The key's values are followed by how many rows hold it: acct1, 总店, twice, and 2.
    EXPECT_TRUE(logged_warnings.last().endsWith(QStringLiteral("acct1 总店 twice 2"))) << logged_warnings.last().toStdString();
    // Mended, the next start makes the index, and a second row of the key is refused.
    ASSERT_EQ(storage_->delete_first_row(staff, {{"姓名", "乙"}}), 1);
    ASSERT_TRUE(create_schema(*storage_));
    // Password and name are new but the key is taken, so 0 rows go in.
    EXPECT_EQ(storage_->insert_row_if_absent(staff, {"twice", "y", "丙", "员工", kAccount, kStore}), 0);
}
