// The dispatcher in process: request packets straight into handle_packet on a fresh SQLite storage.
#include "protocol/command_catalogue.h"
#include "protocol/record_set.h"
#include "protocol/table_definitions.h"
#include "protocol/wire_codec.h"
#include "server/dispatcher.h"
#include "server/handler_registry.h"
#include "server/modules/staff.h"
#include "server/schema.h"
#include "server/storage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The one store that exists in these tests; the account "other" and the store "别店" below stand for
// a foreign one.
const QString kAccount = QStringLiteral("acct1");
const QString kStore = QStringLiteral("总店");
const QString kPassword = QStringLiteral("pw123");

// The SQL drivers are plugins, which need an application object.
void ensure_application() {
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they must be
    // static. The application is made once and kept until the program ends; later calls find it
    // through instance().
    static int argc = 1;
    static char name[] = "dispatcher_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// The request text of the command: the test store's identity and the given fields by name.
QString request(int number, NamedFields fields = {}) {
    // The identity is put in here for all requests built by name. Requests that need a foreign or
    // incomplete identity go through log_line() or build_request_text() instead.
    fields.insert(kAccountField, kAccount);
    fields.insert(kStoreField, kStore);
    return encode_request(catalogue_entry(number), fields);
}

// The log key is joined from the same account and store as the identity, so a line for another
// store agrees with itself and is refused for its identity, not for its key.
QString log_line(const QString& action, const QString& account = kAccount, const QString& store = kStore) {
    return encode_request(catalogue_entry(command::add_log_line),
                          {{kAccountField, account},
                           {kStoreField, store},
                           {QStringLiteral("日志表"), account + store + table_names::operation_log},
                           {QStringLiteral("时间"), QStringLiteral("2026-12-31 10:00:00")},
                           {QStringLiteral("行为"), action},
                           {QStringLiteral("金额"), QStringLiteral("0")},
                           {QStringLiteral("操作员"), QStringLiteral("老板")},
                           {QStringLiteral("类型"), QStringLiteral("系统")}});
}

struct Reply {
    bool ok = false;
    QString message;
    QString token;
    RecordSet records;
};

// A reply is a list read by position: status, message, then the token at 3 and the encoded records
// at 4. Records that do not decode become an empty set, so a test that expects rows has to check
// their content or count.
Reply reply_of(const WireValues& values) {
    return {values.value(0).as_text() == reply::kOk, values.value(1).as_text(), values.value(3).as_text(),
            RecordSet::decode(values.value(4).bytes).value_or(RecordSet())};
}

class Dispatcher : public testing::Test {
protected:
    // The application object must exist before the storage opens its SQL driver. Each test has its
    // own directory and thus an empty database.
    void SetUp() override {
        ensure_application();
        ASSERT_TRUE(dir_.isValid());
        StorageConfig config;
        config.database = dir_.filePath(QStringLiteral("server.sqlite"));
        storage_ = Storage::open(config, nullptr);
        ASSERT_TRUE(storage_ && create_schema(*storage_));
        // The first operator is written straight into the storage, because adding staff by command
        // would need a session and nobody could log in yet.
        ASSERT_EQ(add_staff_row(*storage_, kAccount, kStore, QStringLiteral("boss"), kPassword, QStringLiteral("老板"),
                                QStringLiteral("管理")),
                  StaffAdded::added);
    }

    // The id is empty unless a test gives one; the tests that rely on repeats being recognised, or
    // on requests being told apart, pass it themselves.
    Reply send(const QString& text, const QString& token, const QByteArray& id = {}) {
        return reply_of(handle_packet(*storage_, make_request_packet(text, token, id)));
    }
    Reply send_batch(const QStringList& texts, const QString& token) {
        return reply_of(handle_packet(*storage_, make_batch_packet(texts, token)));
    }
    // Returns just the token and does not report a failed login; that shows up in the requests
    // sent with the token afterwards.
    QString log_in(const QString& user = QStringLiteral("boss"), const QString& password = kPassword) {
        return send(request(command::login, {{QStringLiteral("用户名"), user}, {QStringLiteral("密码"), password}}), {})
            .token;
    }
    // Counts in the storage itself, past the dispatcher, so a wrong reply cannot hide what was
    // written. A failed query gives -1 and is not mistaken for an empty log.
    int log_lines() {
        const auto rows = storage_->select_rows(*find_table(table_names::operation_log), {QStringLiteral("行为")}, {});
        return rows ? rows->record_count() : -1;
    }

    // Declared before storage_ and therefore destroyed after it: the database is closed before its
    // directory is removed.
    QTemporaryDir dir_;
    std::unique_ptr<Storage> storage_;
};
} // namespace

TEST_F(Dispatcher, LoginGivesASessionForTheStoresQueries) {
    const Reply login = send(request(command::login, {{QStringLiteral("用户名"), QStringLiteral("boss")},
                                                      {QStringLiteral("密码"), kPassword}}),
                             {});
    ASSERT_TRUE(login.ok) << login.message.toStdString();
    ASSERT_FALSE(login.token.isEmpty());
    EXPECT_EQ(login.records.field(QStringLiteral("姓名")), QStringLiteral("老板"));
    EXPECT_EQ(login.records.field(QStringLiteral("职务")), QStringLiteral("管理"));

    const Reply staff = send(request(command::staff_names), login.token);
    ASSERT_TRUE(staff.ok) << staff.message.toStdString();
    // The reply holds the name column alone; the other staff fields, such as the password, must
    // not be among them.
    EXPECT_EQ(staff.records.fields(), QStringList{QStringLiteral("姓名")});
    EXPECT_EQ(staff.records.field(QStringLiteral("姓名")), QStringLiteral("老板"));
}

TEST_F(Dispatcher, RefusesWhatTheSessionMayNotDo) {
    const QString token = log_in();
    // The same text is sent twice, first in the table of refusals and again after the manager's
    // approval, so the approval is the only thing that differs.
    const QString voucher =
        request(command::add_voucher, {{QStringLiteral("代金券名称"), QStringLiteral("券")},
                                       {QStringLiteral("代金券金额"), QStringLiteral("10")}});
    // Each case is wrong in one respect and names the exact refusal expected, which shows that the
    // intended check caught it. In the case of the repeated identity, the leading account and
    // store are right and only the trailing pair differs, so checking the first pair alone would
    // let it through.
    const struct {
        const char* what;
        QString text;
        QString token;
        QString refusal;
    } cases[] = {
        {"query without session", request(command::staff_names), {}, QStringLiteral("请先登录")},
        {"write without session", log_line(QStringLiteral("x")), {}, QStringLiteral("请先登录")},
        {"privileged write without approval", voucher, token, kManagerApprovalNeeded},
        {"identity of another store", log_line(QStringLiteral("x"), QStringLiteral("other"), QStringLiteral("别店")),
         token, kWrongStoreMessage},
        {"repeated identity that differs",
         build_request_text(command::staff_names, {kAccount, kStore, QStringLiteral("other"), kStore}), token,
         kWrongStoreMessage},
        {"log key of another store",
         build_request_text(command::add_log_line, {kAccount, kStore, QStringLiteral("x店操作日志表"), "t", "a", "0",
                                                    "o", "y", kAccount, kStore}),
         token, QStringLiteral("日志表名与门店不符")},
        {"unknown command", build_request_text(9999, {kAccount, kStore}), token, QStringLiteral("未知指令 9999")},
        {"wrong field count", build_request_text(command::add_log_line, {kAccount, kStore}), token,
         QStringLiteral("指令 1 的字段数不对")},
        {"not a request text", QStringLiteral("1}{x"), token, kMalformedRequestMessage},
    };
    for (const auto& c : cases) {
        const Reply reply = send(c.text, c.token);
        EXPECT_FALSE(reply.ok) << c.what;
        EXPECT_EQ(reply.message.toStdString(), c.refusal.toStdString()) << c.what;
    }
    // Several of the refused requests were log lines; none of them may have left a row behind.
    EXPECT_EQ(log_lines(), 0);

    // The approval is sent with the session's token, and the voucher that follows uses the same
    // one.
    ASSERT_TRUE(send(request(command::manager_check, {{QStringLiteral("管理密码"), kPassword}}), token).ok);
    EXPECT_TRUE(send(voucher, token).ok) << "the same write right after the manager's approval";
}

TEST_F(Dispatcher, ADeletedOrChangedOperatorsSessionsEndAtOnce) {
    const NamedFields amy{{QStringLiteral("用户名"), QStringLiteral("amy")},
                          {QStringLiteral("姓名"), QStringLiteral("艾米")},
                          {QStringLiteral("职务"), QStringLiteral("员工")}};
    NamedFields new_password = amy;
    new_password.insert(QStringLiteral("密码"), QStringLiteral("new"));
    // The old and new user names are the same, so this request changes the password and does not
    // rename the operator.
    new_password.insert(QStringLiteral("原用户名"), QStringLiteral("amy"));
    const QList<std::pair<const char*, QString>> cases{
        {"deleted", request(command::delete_staff, amy)},
        {"password changed", request(command::modify_staff, new_password)},
    };
    for (const auto& [what, change] : cases) {
        // Clears any row the previous case left, so that adding amy gives StaffAdded::added in
        // each round.
        storage_->delete_rows(*find_table(table_names::staff), {{QStringLiteral("用户名"), QStringLiteral("amy")}});
        ASSERT_EQ(add_staff_row(*storage_, kAccount, kStore, QStringLiteral("amy"), QStringLiteral("pw"),
                                QStringLiteral("艾米"), QStringLiteral("员工")),
                  StaffAdded::added);
        // Two sessions of the same operator, since the change has to end all of them and not only
        // the latest. Both are shown to work first; otherwise the refusal afterwards would prove
        // nothing.
        const QStringList desks{log_in(QStringLiteral("amy"), QStringLiteral("pw")),
                                log_in(QStringLiteral("amy"), QStringLiteral("pw"))};
        for (const QString& desk : desks)
            ASSERT_TRUE(send(request(command::staff_names), desk).ok) << what;

        // A new manager session is opened in each round and has to be approved anew before it may
        // change staff.
        const QString manager = log_in();
        ASSERT_TRUE(send(request(command::manager_check, {{QStringLiteral("管理密码"), kPassword}}), manager).ok);
        // The case's name serves as the request id. The two ids differ, so the second change
        // cannot be taken for a repeat of the first.
        const Reply changed = send(change, manager, QByteArray(what));
        ASSERT_TRUE(changed.ok) << what << ": " << changed.message.toStdString();
        for (const QString& desk : desks)
            EXPECT_EQ(send(request(command::staff_names), desk).message, kLoginNeededMessage) << what;
        EXPECT_TRUE(send(request(command::staff_names), manager).ok) << what << ": another operator's session lives on";
    }
}

TEST_F(Dispatcher, BatchIsAppliedWholeOrNotAtAll) {
    const QString token = log_in();
    QStringList lines;
    for (int line = 0; line < 500; ++line)
        lines << log_line(QStringLiteral("第%1笔").arg(line));

    // The foreign line comes last, after 500 good ones. Lines written one by one without being
    // undone would leave 500 rows here, where 0 are expected.
    const Reply refused = send_batch(lines + QStringList{log_line(QStringLiteral("x"), QStringLiteral("other"),
                                                                  QStringLiteral("别店"))},
                                     token);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, kWrongStoreMessage);
    EXPECT_EQ(log_lines(), 0);

    // The same 500 lines go through without the foreign one, so that line alone caused the
    // refusal.
    const Reply applied = send_batch(lines, token);
    EXPECT_TRUE(applied.ok) << applied.message.toStdString();
    EXPECT_EQ(log_lines(), 500);
}

TEST_F(Dispatcher, RepeatedRequestIdIsAppliedOnce) {
    const QString token = log_in();
    EXPECT_TRUE(send(log_line(QStringLiteral("一次")), token, "id-1").ok);
    // The repeat is answered as a success, so a sender that lost the first reply can send again;
    // the message tells that it was already done, and the log still has one line.
    const Reply again = send(log_line(QStringLiteral("一次")), token, "id-1");
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.message, QStringLiteral("已处理"));
    EXPECT_EQ(log_lines(), 1);
    // A read is never remembered: even under the id of a write it answers its rows.
    const Reply read = send(request(command::member_count), token, "id-1");
    EXPECT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_NE(read.message, QStringLiteral("已处理"));
    EXPECT_EQ(read.records.record_count(), 1);
}

TEST(CommandCatalogue, EveryCommandHasAHandlerAndRoundTripsByName) {
    const HandlerTable& handlers = command_handlers();
    // Handlers and entries are compared in both directions, as either check alone would miss an
    // extra on the other side.
    for (const int number : handlers.keys())
        EXPECT_NE(find_command(number), nullptr) << "handler without entry: " << number;
    for (const CommandEntry& entry : command_catalogue()) {
        EXPECT_TRUE(handlers.contains(entry.number)) << "entry without handler: " << entry.number;
        NamedFields fields;
        // Each field gets a value made from its own name, so two fields that change places on the
        // way show up in the comparison.
        for (const QString& field : entry.fields)
            fields.insert(field, field + QStringLiteral("值"));
        const auto decoded = decode_request(encode_request(entry, fields));
        // An assertion, because the result is dereferenced on the next lines.
        ASSERT_TRUE(decoded) << entry.number << " " << decoded.error().toStdString();
        // Compares addresses: decoding must point to the catalogue's own entry and not to an equal
        // copy.
        EXPECT_EQ(decoded->entry, &entry);
        EXPECT_EQ(decoded->fields, fields) << entry.number;
    }
}
