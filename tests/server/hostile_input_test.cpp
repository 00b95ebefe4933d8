// The server against careless and hostile clients on loopback (both backends): request ids of one
// store never hiding another's write, secrets at rest, junk numbers and texts refused, the command line.
#include "wire_connection.h"

#include "core/gbk_text.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include "server/sessions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Runs a real server on loopback and sends it raw packets, command-line arguments and front-desk
// calls that it has to refuse or keep apart. The fixture starts one TestServer for each test;
// log_in enters a store through the front desk and copies the token out of the shared program
// session, so a test can hold the tokens of two stores at once. send puts one packet on a
// connection of its own, while run_server starts the executable as a separate process on a
// database file the test picks. Most checks come in pairs: what the reply says, and what rows or
// files are left afterwards.
struct StoreLogin {
    QString account, store, token;
};

class HostileInput : public testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so no test talks to a server
    // that did not start.
    void SetUp() override {
        test_application();
        ASSERT_TRUE(server_.start());
    }
    void TearDown() override { disconnect_server(); }

    // EXPECT is used because ASSERT needs a function returning void. After a failed login the test
    // goes on, with whatever token the session holds.
    StoreLogin log_in(const QString& account, const QString& store) {
        EXPECT_TRUE(log_in_test_store(server_, account, store));
        return {account, store, program_session().token};
    }
    // The connection is a temporary, so nothing carries over from one call to the next except the
    // token and id passed in. An empty id is the default for requests whose repetition is not
    // under test.
    std::optional<WireValues> send(const QString& text, const QString& token, const QByteArray& id = {}) const {
        return WireConnection(server_.port()).exchange(make_request_packet(text, token, id));
    }
    // Sorted, so that expectations do not depend on the order in which the rows come back. The
    // order is by code unit: 乙 (U+4E59) stands before 甲 (U+7532).
    QStringList log_actions() const {
        QStringList actions;
        for (const QStringList& row : server_.rows(table_names::operation_log, {QStringLiteral("行为")}))
            actions << row.first();
        actions.sort();
        return actions;
    }

    // Runs qelmar-server with the arguments on the database file given, under umask 022; its exit code.
    int run_server(const QStringList& arguments, const QString& database, QByteArray* output = nullptr) const {
        QProcessEnvironment env = server_.environment();
        // The driver is set over whatever the fixture's server uses, so these runs work on a
        // SQLite file of their own even when the tests run against PostgreSQL.
        env.insert(QStringLiteral("QELMAR_SERVER_DRIVER"), QStringLiteral("QSQLITE"));
        env.insert(QStringLiteral("QELMAR_SERVER_DATABASE"), database);
        QProcess process;
        process.setProcessEnvironment(env);
        // The child inherits the umask at start. Under 022 a file created with the usual mode 0666
        // ends as 0644, readable by all, so an owner-only file can only come from the server's own
        // doing. The mask belongs to the whole test process, hence it is put back at once.
        const mode_t before = ::umask(022);
        process.start(QStringLiteral(QELMAR_SERVER_PATH), arguments);
        ::umask(before);
        // Ends the child's standard input, so a command that reads it meets the end of the input
        // instead of waiting for the time limit.
        process.closeWriteChannel();
        // A run that hangs or fails to start gives -1, which no caller expects as an exit code. In
        // that case output is left as it was.
        if (!process.waitForFinished(10000)) {
            process.kill();
            return -1;
        }
        // Standard output comes first, which the startsWith check on the version text relies on.
        if (output)
            *output = process.readAllStandardOutput() + process.readAllStandardError();
        // After a crash exitCode() means nothing, so a crash is also reported as -1.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    TestServer server_;
};

QFile::Permissions mode_of(const QString& path) { return QFileInfo(path).permissions(); }
// Mode 0600. Qt reports the owner's bits and the current user's bits separately, and both are set
// when the test owns the file. The tests compare for equality, so one extra group, other or
// execute bit fails them.
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
} // namespace

TEST_F(HostileInput, OneRequestIdUsedByTwoStoresIsAppliedForBoth) {
    const StoreLogin a = log_in(QStringLiteral("acctA"), QStringLiteral("甲店"));
    const StoreLogin b = log_in(QStringLiteral("acctB"), QStringLiteral("乙店"));
    const QByteArray id = "same-id-00000001";
    EXPECT_TRUE(reply_ok(send(log_line(QStringLiteral("甲"), QStringLiteral("0"), a.account, a.store), a.token, id)));
    // The same id from another store has to be taken as a new request. Were ids looked up without
    // their store, this would be answered 已处理 and the second store's write would be lost without
    // an error.
    const auto second = send(log_line(QStringLiteral("乙"), QStringLiteral("0"), b.account, b.store), b.token, id);
    EXPECT_TRUE(reply_ok(second));
    EXPECT_NE(reply_message(second), QStringLiteral("已处理"));
    // Only now are both store and id the same, so this one counts as a repeat. Three sends leave
    // two log lines, as the last check shows.
    const auto again = send(log_line(QStringLiteral("乙"), QStringLiteral("0"), b.account, b.store), b.token, id);
    EXPECT_EQ(reply_message(again), QStringLiteral("已处理"));
    EXPECT_EQ(log_actions(), (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
}

TEST_F(HostileInput, TokensAreKeptAsDigestsAndTheDatabaseIsPrivate) {
    const StoreLogin a = log_in(QStringLiteral("acct1"), QStringLiteral("总店"));
    ASSERT_FALSE(a.token.isEmpty());
    // The session's key is the digest: a second row of it is refused.
    const QStringList session_fields{QStringLiteral("令牌"), QStringLiteral("授权账号"), QStringLiteral("授权门店"),
                                     QStringLiteral("登录时间")};
    EXPECT_FALSE(server_.insert_row(QStringLiteral("会话"), session_fields,
                                    {token_digest(a.token), a.account, a.store, QStringLiteral("0")}));
    // The plain token still opens the session, although the stored key is its digest.
    EXPECT_TRUE(reply_ok(send(build_request_text(command::staff_names, {a.account, a.store, a.account, a.store}),
                              a.token)));
    const QString database = server_.environment().value(QStringLiteral("QELMAR_SERVER_DATABASE"));
    // The file checks apply to SQLite only; with PostgreSQL the setting names no file the test
    // could open.
    if (server_.environment().value(QStringLiteral("QELMAR_SERVER_DRIVER")) != QStringLiteral("QPSQL")) {
        // Fresh commits may stand in the write-ahead log alone until a checkpoint copies them
        // over, so searching just the main file could miss a token. Opening must succeed for both,
        // since a missing file would prove nothing.
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QFile file(database + suffix);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << suffix.toStdString();
            EXPECT_FALSE(file.readAll().contains(a.token.toLatin1())) << suffix.toStdString();
        }
        // The shared-memory index is checked for its mode as well, though not searched for the
        // token.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            EXPECT_EQ(mode_of(database + suffix), kOwnerFile) << suffix.toStdString();
    }

    QTemporaryDir dir;
    // Neither made nor made/here exists yet, so the server has to create the directories as well
    // as the file.
    const QString fresh = dir.filePath(QStringLiteral("made/here/server.sqlite"));
    // The outbox command serves here as a short run that opens the database and ends with 0.
    ASSERT_EQ(run_server({QStringLiteral("outbox")}, fresh), 0);
    EXPECT_EQ(mode_of(fresh), kOwnerFile);
    // Mode 0700 for the directory that holds the file: without the execute bit its owner could not
    // reach anything inside.
    EXPECT_EQ(mode_of(QFileInfo(fresh).absolutePath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // A database left readable by an earlier server is made private.
    QFile::setPermissions(fresh, kOwnerFile | QFile::ReadGroup | QFile::ReadOther);
    // The second run finds the file at 0644 and must narrow it, which shows that the mode is set
    // on opening and not just on creation.
    ASSERT_EQ(run_server({QStringLiteral("outbox")}, fresh), 0);
    EXPECT_EQ(mode_of(fresh), kOwnerFile);
}

TEST_F(HostileInput, JunkAmountsAreRefusedWithNothingApplied) {
    const StoreLogin a = log_in(QStringLiteral("acct1"), QStringLiteral("总店"));
    const auto takings = [&](const QString& amount) {
        return build_request_text(command::card_issue_takings_cash,
                                  {a.account, a.store, amount, a.account, a.store, QStringLiteral("2026年5月5日")});
    };
    // Each attempt gets an id of its own (1 becomes 0000000000000001), so a refusal can't be the
    // answer to a repeated id.
    int id = 0;
    // "NaN", "inf", "1e309", "0x10", " 1" and "+5" are texts that C's strtod would accept, so a
    // plain conversion is not enough of a check. "12345678901" is made of digits alone and is
    // refused for its size.
    for (const char* junk : {"abc", "12.5元", "NaN", "1e309", "-1", "", " 1", "0x10", "1,000", "inf", "+5",
                             "12345678901"}) {
        const auto reply = send(takings(QString::fromUtf8(junk)), a.token, QByteArray::number(++id).rightJustified(16, '0'));
        // Stops here when no reply came, because the next line dereferences it.
        ASSERT_TRUE(reply) << junk;
        EXPECT_EQ(reply->value(0).as_text(), reply::kError) << junk;
        EXPECT_EQ(reply_message(reply), QStringLiteral("金额输入错误！")) << junk;
    }
    // A batch with one junk amount applies none of its commands.
    const auto batch = WireConnection(server_.port())
                           .exchange(make_batch_packet({log_line(QStringLiteral("先"), QStringLiteral("0"), a.account, a.store),
                                                        takings(QStringLiteral("NaN"))},
                                                       a.token));
    // The log line ahead of the junk amount is valid by itself. An empty log afterwards shows that
    // a batch stands or falls as a whole, wherever the bad command is in it.
    EXPECT_FALSE(reply_ok(batch));
    EXPECT_EQ(log_actions(), QStringList{});
    EXPECT_EQ(server_.rows(table_names::accounts, {QStringLiteral("现金金额")}), QList<QStringList>{});

    // The same command with a good amount goes through, so the refusals were about the amounts.
    // The count of 1 shows that none of the twelve refused amounts, nor the batch, was counted.
    EXPECT_TRUE(reply_ok(send(takings(QStringLiteral("12.5")), a.token, "good-amount-0001")));
    EXPECT_EQ(server_.rows(table_names::accounts, {QStringLiteral("现金金额"), QStringLiteral("现金笔数")}),
              (QList<QStringList>{{QStringLiteral("12.5"), QStringLiteral("1")}}));
}

TEST_F(HostileInput, ABatchReadsOnlyInItsLastText) {
    const StoreLogin a = log_in(QStringLiteral("acct1"), QStringLiteral("总店"));
    const QString day = QStringLiteral("2026年5月5日");
    const QString create = build_request_text(command::create_day_line, {a.account, a.store, day, a.account, a.store});
    const QString read = build_request_text(command::day_line, {a.account, a.store, a.account, a.store, day});
    // The order is the fault: the read stands before the write. The whole batch is refused, so the
    // create, valid alone, leaves no day line either.
    const auto refused = WireConnection(server_.port()).exchange(make_batch_packet({read, create}, a.token));
    EXPECT_EQ(reply_message(refused), kQueryInsideBatchMessage);
    EXPECT_EQ(server_.rows(table_names::accounts, {QStringLiteral("日期")}), QList<QStringList>{});

    // The last text reads what the writes before it left, in the same transaction.
    const auto answered = WireConnection(server_.port()).exchange(make_batch_packet({create, read}, a.token));
    ASSERT_TRUE(reply_ok(answered)) << reply_message(answered).toStdString();
    // Index 4 of a reply carries the encoded record set. The day line exists only through the
    // create in this batch, so finding its date shows that the read saw that uncommitted write.
    const auto records = RecordSet::decode(answered->value(4).bytes);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->field(QStringLiteral("日期")), day);
}

TEST_F(HostileInput, TextsAreKeptExactlyOrRefused) {
    const StoreLogin a = log_in(QStringLiteral("acct1"), QStringLiteral("总店"));
    // 0x81 0x20 is a GBK lead byte without its trail.
    QByteArray undecodable = to_gbk(log_line(QStringLiteral("坏"), QStringLiteral("0"), a.account, a.store));
    // 坏 takes two bytes in GBK and is replaced by two, so the text keeps its length and differs in
    // that one character only. 0x20 lies below 0x40, where GBK trail bytes begin.
    undecodable.replace(to_gbk(QStringLiteral("坏")), QByteArray("\x81\x20", 2));
    // The packet is built with an empty text and the raw bytes are put in afterwards, because the
    // builder takes a QString, which cannot carry bytes that don't decode.
    WireValues single = make_request_packet({}, a.token, "bad-gbk-00000001");
    single[packet::kRequestTextSlot].bytes = undecodable;
    const auto refused = WireConnection(server_.port()).exchange(single);
    EXPECT_EQ(reply_message(refused), kUndecodableTextMessage);
    // The same bytes, wrapped as the one text of a batch, must not get past the check made for
    // single requests.
    WireValues batch = make_batch_packet({}, a.token, "bad-gbk-00000002");
    batch[packet::kBatchSlot].bytes = encode_values({WireValue{WireValue::Kind::Text, undecodable, 0}});
    EXPECT_FALSE(reply_ok(WireConnection(server_.port()).exchange(batch)));
    EXPECT_EQ(log_actions(), QStringList{});

    // The front desk refuses, naming the field, a value that would shift the fields after it.
    for (const char* action : {"甲}{乙", "{甲", "甲}"}) {
        // A new operation for each value, so that a refusal can't be left over from the one
        // before. A single brace at either end is refused just like a whole }{ in the middle.
        WriteOperation operation(program_session());
        add_operation_log(operation, QString::fromUtf8(action), QString::fromUtf8(action), QStringLiteral("0"),
                          QStringLiteral("系统"));
        // add_operation_log returns nothing the test could check; the refusal comes out at commit,
        // and its message begins with the name of the field.
        const auto committed = operation.commit();
        ASSERT_FALSE(committed) << action;
        EXPECT_TRUE(committed.error().message.startsWith(QStringLiteral("行为"))) << committed.error().message.toStdString();
    }
    // Reads go through the same check as writes, and their error comes back straight from the
    // call.
    const auto query = request_record_set(program_session(), command::card_type_exists,
                                          {{QStringLiteral("卡种名称"), QStringLiteral("卡}{x")}});
    ASSERT_FALSE(query);
    EXPECT_TRUE(query.error().message.startsWith(QStringLiteral("卡种名称")));
    EXPECT_EQ(log_actions(), QStringList{});
}

TEST_F(HostileInput, CommandLineAnswersHelpAndRefusesUnknownArgumentsCreatingNothing) {
    QTemporaryDir dir;
    // The directory is missing on purpose. A run that opened the database would create it, as the
    // outbox command does, so its absence at the end shows that these three runs stopped before
    // that.
    const QString database = dir.filePath(QStringLiteral("none/server.sqlite"));
    QByteArray output;
    EXPECT_EQ(run_server({QStringLiteral("--help")}, database, &output), 0);
    EXPECT_TRUE(output.contains("add-staff") && output.contains("outbox") && output.contains("server/port"));
    EXPECT_EQ(run_server({QStringLiteral("--version")}, database, &output), 0);
    EXPECT_TRUE(output.startsWith("qelmar-server "));
    // An unknown argument ends with 2 and the usage text, which may come on either channel, as
    // run_server joins the two.
    EXPECT_EQ(run_server({QStringLiteral("--port=1")}, database, &output), 2);
    EXPECT_TRUE(output.contains("usage:"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(database).absolutePath()));

    for (const char* asked : {"--help", "--version"}) {
        QProcess desk;
        // Without these two variables the client has neither an X display nor a platform plugin
        // chosen for it, so both answers must come without relying on them.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        desk.setProcessEnvironment(env);
        desk.start(QStringLiteral(QELMAR_CLIENT_PATH), {QString::fromLatin1(asked)});
        ASSERT_TRUE(desk.waitForFinished(10000)) << asked;
        EXPECT_EQ(desk.exitCode(), 0) << asked;
        // Only standard output is read, so a text printed as an error would fail. The std::string
        // makes this a comparison of the characters, not of two pointers.
        EXPECT_TRUE(desk.readAllStandardOutput().startsWith(asked == std::string("--help") ? "usage:" : "qelmar "));
    }
}

TEST_F(HostileInput, WrongManagerPasswordsOfOneDeskDoNotLockAnothersApproval) {
    const StoreLogin a = log_in(QStringLiteral("acct1"), QStringLiteral("总店"));
    constexpr quint32 kOtherDesk = INADDR_LOOPBACK + 1; // 127.0.0.2
    const auto manager = [&](int command, const QString& password, const QString& token, quint32 from) {
        const QString text = build_request_text(command, {a.account, a.store, a.account, a.store, password});
        return WireConnection(server_.port(), from).exchange(make_request_packet(text, token));
    };
    // Gives an empty name when there is no reply, no readable record set or no such field. A wrong
    // password is also answered with an empty name, so the callers check reply_ok first to tell
    // the cases apart.
    const auto approved_name = [](const std::optional<WireValues>& reply) {
        const auto records = reply ? RecordSet::decode(reply->value(4).bytes) : std::nullopt;
        return records ? records->field(QStringLiteral("姓名")) : QString();
    };
    // This login goes over the wire, not through log_in, since it has to come from the second
    // address. It is for the same account and store, so a lock kept by store would catch this desk
    // too.
    const QString login = build_request_text(command::login, {a.account, a.store, a.account, a.store,
                                                              QStringLiteral("boss"), QStringLiteral("pw123")});
    const auto other_login = WireConnection(server_.port(), kOtherDesk).exchange(make_request_packet(login, {}));
    ASSERT_TRUE(reply_ok(other_login));
    const QString b_token = other_login->value(3).as_text();

    // A wrong password is a normal answer with no name in it, not an error. The fifth one fills
    // the limit, and the sixth request is refused even though its password is right.
    for (int wrong = 0; wrong < 5; ++wrong) {
        const auto reply = manager(command::manager_check, QStringLiteral("wrong"), a.token, INADDR_LOOPBACK);
        ASSERT_TRUE(reply_ok(reply)) << wrong;
        EXPECT_EQ(approved_name(reply), QString());
    }
    EXPECT_EQ(reply_message(manager(command::manager_check, QStringLiteral("pw123"), a.token, INADDR_LOOPBACK)),
              QStringLiteral("密码错误次数过多，请60秒后再试"));
    // Neither dropping the token nor using the other command gets round the lock: it holds for the
    // address.
    EXPECT_EQ(reply_message(manager(command::manager_password_match, QStringLiteral("pw123"), {}, INADDR_LOOPBACK)),
              QStringLiteral("密码错误次数过多，请60秒后再试"))
        << "the same address before login";

    // The right password from the other address is accepted while the first one is still locked,
    // so the five failures were counted for one desk only.
    EXPECT_EQ(approved_name(manager(command::manager_check, QStringLiteral("pw123"), b_token, kOtherDesk)),
              QStringLiteral("老板"));
    // Before login the answer is a bare yes or no in one field. It gives no name, and the encoded
    // reply must not contain the password that was sent.
    for (const auto& [password, matched] : {std::pair{"pw123", "是"}, std::pair{"nope", "否"}}) {
        const auto reply = manager(command::manager_password_match, QString::fromUtf8(password), {}, kOtherDesk);
        ASSERT_TRUE(reply_ok(reply)) << password;
        const auto records = RecordSet::decode(reply->value(4).bytes);
        ASSERT_TRUE(records);
        EXPECT_EQ(records->fields(), QStringList{QStringLiteral("匹配")});
        EXPECT_EQ(records->field(QStringLiteral("匹配")), QString::fromUtf8(matched));
        EXPECT_FALSE(encode_values(*reply).contains(password));
    }
}

TEST_F(HostileInput, RequestIdsOfAnEarlierServerMoveToTheirStore) {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("old.sqlite"));
    {
        // The inner block destroys the connection and query objects before removeDatabase is
        // called; Qt warns of a connection still in use if one of them is alive by then.
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        old.setDatabaseName(database);
        ASSERT_TRUE(old.open());
        QSqlQuery query(old);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE \"已处理请求\" (请求编号 TEXT PRIMARY KEY, 授权账号 TEXT NOT NULL, "
                                              "授权门店 TEXT NOT NULL, 时间 BIGINT NOT NULL)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO \"已处理请求\" VALUES ('abcd', 'acct1', '总店', 1)")));
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    // Opening the old file is all that is needed to move the ids, so any command that opens the
    // database will do.
    ASSERT_EQ(run_server({QStringLiteral("outbox")}, database), 0);
    QSqlDatabase moved = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("moved"));
    moved.setDatabaseName(database);
    ASSERT_TRUE(moved.open());
    QSqlQuery query(moved);
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT 授权账号, 授权门店, 请求编号 FROM \"门店已处理请求\"")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("abcd"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("总店"));
    // The query must fail because the old table is gone; two tables of ids could come to disagree.
    EXPECT_FALSE(query.exec(QStringLiteral("SELECT 1 FROM \"已处理请求\"")));
    // Drops the statement, which would otherwise still be active on the connection when it is
    // closed.
    query = QSqlQuery();
    moved.close();
}
