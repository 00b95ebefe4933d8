// qelmar-server: the store server of the front desks.
//   qelmar-server                      serve (settings: server/listen, server/port, server/database …,
//                                      read once at start)
//   qelmar-server add-staff A S USER NAME POST   add a staff account; the password is read from stdin
//   qelmar-server add-card-type A S KIND NAME PRICE IN-STORE PROMOTION MONTHS ITEMS
//                                      add a card type ("次卡", "储值卡" or "年限卡"), checked as the
//                                      card type settings window's save is
//   qelmar-server outbox               list the text messages waiting for delivery
//   qelmar-server refunds              list the refund requests of online purchases
//   qelmar-server sms-quota A S N      add N to the store's message count
//   qelmar-server sms-notice A S 是|否 whether a member sale sends its message
//   qelmar-server export-right A S 是|否  allow or refuse the store's member export
// Waiting messages go to the message gateway when server/sms_gateway_url is set.
#include "core/program_name.h"
#include "protocol/table_columns.h"
#include "server/modules/cards.h"
#include "server/modules/member_export.h"
#include "server/modules/online_purchases.h"
#include "server/modules/sms_delivery.h"
#include "server/modules/sms_outbox.h"
#include "server/modules/staff.h"
#include "server/schema.h"
#include "server/server_config.h"
#include "server/worker_pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <sys/stat.h>

namespace {
// A database made before the server kept its files private.
void make_database_files_private(const QString& database) {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(database + suffix))
            QFile::setPermissions(database + suffix, QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<Storage> open_storage() {
    const StorageConfig& config = server_settings().storage;
    if (config.driver == QStringLiteral("QSQLITE"))
        QDir().mkpath(QFileInfo(config.database).absolutePath());
    QString error;
    auto storage = Storage::open(config, &error);
    if (storage && !storage->postgres())
        make_database_files_private(config.database);
    if (storage && !create_schema(*storage)) {
        error = storage->last_error();
        storage.reset();
    }
    if (!storage)
        std::fprintf(stderr, "cannot open storage: %s\n", qPrintable(error));
    return storage;
}

int add_staff(Storage& storage, const QStringList& args) {
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: qelmar-server add-staff ACCOUNT STORE USER NAME POST (password on stdin)\n");
        return 2;
    }
    const QString password = QTextStream(stdin).readLine();
    if (password.isEmpty()) {
        std::fprintf(stderr, "empty password\n");
        return 2;
    }
    const StaffAdded added = add_staff_row(storage, args[0], args[1], args[2], password, args[3], args[4]);
    if (added == StaffAdded::exists)
        std::fprintf(stderr, "user exists\n");
    return added == StaffAdded::added ? 0 : 1;
}

int add_card_type(Storage& storage, const QStringList& args) {
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: qelmar-server add-card-type ACCOUNT STORE KIND NAME PRICE IN-STORE PROMOTION "
                             "MONTHS ITEMS\n");
        return 2;
    }
    namespace i = item_columns;
    const NamedFields fields{{i::type_name, args[3]},
                             {i::type_price, args[4]},
                             {i::type_in_store_discount, args[5]},
                             {i::type_promotion_discount, args[6]},
                             {i::type_term, args[7]},
                             {i::type_items, args[8]}};
    const QString refusal = add_card_type_row(storage, args[0], args[1], args[2], fields);
    if (!refusal.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(refusal));
    return refusal.isEmpty() ? 0 : 1;
}

// One line per message: time, account, store, mobile, pieces, text.
int list_outbox(Storage& storage) {
    for (const OutboxMessage& m : waiting_sms(storage))
        std::printf("%s\t%s\t%s\t%s\t%d\t%s\n", qPrintable(m.queued_at), qPrintable(m.account),
                    qPrintable(m.store), qPrintable(m.mobile), m.pieces, qPrintable(m.text));
    return 0;
}
int list_refunds(Storage& storage) {
    const auto lines = refund_request_lines(storage);
    if (!lines) {
        std::fprintf(stderr, "cannot read the refund requests: %s\n", qPrintable(storage.last_error()));
        return 1;
    }
    for (const QStringList& line : *lines)
        std::printf("%s\n", qPrintable(line.join(u'\t')));
    return 0;
}
// Prints the new count.
int add_quota(Storage& storage, const QStringList& args) {
    bool number = false;
    const double added = args.size() == 3 ? args[2].toDouble(&number) : 0;
    if (!number || !std::isfinite(added)) {
        std::fprintf(stderr, "usage: qelmar-server sms-quota ACCOUNT STORE N\n");
        return 2;
    }
    const auto quota = storage.begin() ? add_sms_quota(storage, args[0], args[1], added) : std::nullopt;
    if (!quota || !storage.commit()) {
        storage.rollback();
        std::fprintf(stderr, "cannot change the count: %s\n", qPrintable(storage.last_error()));
        return 1;
    }
    std::printf("%s\n", qPrintable(QString::number(*quota, 'g', 13)));
    return 0;
}
// The store's member export allowed or refused.
int export_right(Storage& storage, const QStringList& args) {
    if (args.size() != 3 || (args[2] != QStringLiteral("是") && args[2] != QStringLiteral("否"))) {
        std::fprintf(stderr, "usage: qelmar-server export-right ACCOUNT STORE 是|否\n");
        return 2;
    }
    if (!set_export_right(storage, args[0], args[1], args[2])) {
        std::fprintf(stderr, "cannot set the export right: %s\n", qPrintable(storage.last_error()));
        return 1;
    }
    return 0;
}
// The store's switch of the member sale's message.
int set_consumption_notice(Storage& storage, const QStringList& args) {
    if (args.size() != 3 || (args[2] != QStringLiteral("是") && args[2] != QStringLiteral("否"))) {
        std::fprintf(stderr, "usage: qelmar-server sms-notice ACCOUNT STORE 是|否\n");
        return 2;
    }
    if (!storage.begin()
        || !set_sms_signature(storage, args[0], args[1], sms_account_fields::consumption_notice, args[2])
        || !storage.commit()) {
        storage.rollback();
        std::fprintf(stderr, "cannot change the switch: %s\n", qPrintable(storage.last_error()));
        return 1;
    }
    return 0;
}
const char kUsage[] =
    "usage: qelmar-server [COMMAND ARGS...] | --help | --version\n"
    "The store server of the Qelmar front desks: serves their requests over TCP from one SQLite file or a\n"
    "PostgreSQL database. Without a command it serves until stopped.\n"
    "Commands:\n"
    "  add-staff ACCOUNT STORE USER NAME POST      add a staff account; the password is read from stdin\n"
    "  add-card-type ACCOUNT STORE KIND NAME PRICE IN-STORE PROMOTION MONTHS ITEMS\n"
    "                                              add a card type (次卡, 储值卡 or 年限卡)\n"
    "  outbox                                      list the text messages waiting for delivery\n"
    "  refunds                                     list the refund requests of online purchases\n"
    "  sms-quota ACCOUNT STORE N                   add N to the store's message count\n"
    "  sms-notice ACCOUNT STORE 是|否              whether a member sale sends the member its message\n"
    "  export-right ACCOUNT STORE 是|否            allow or refuse the store's member export\n"
    "Settings (file ~/.config/qelmar/qelmar.conf or $QELMAR_CONFIG; each overridden by its environment\n"
    "variable, server/port -> QELMAR_SERVER_PORT), read once at start:\n"
    "  server/listen (127.0.0.1), server/port (5668), server/driver (QSQLITE or QPSQL),\n"
    "  server/database (SQLite file), server/durability (process or power),\n"
    "  server/pg_host, server/pg_port, server/pg_database, server/pg_user, server/pg_password,\n"
    "  server/workers, server/idle_timeout_ms, server/frame_timeout_ms, server/first_frame_timeout_ms (5000),\n"
    "  server/max_connections (1024), server/max_connections_per_address (64),\n"
    "  server/max_incomplete_frames_mib (256), server/hash_threads, server/session_hours (24),\n"
    "  server/session_seconds (stands for the hours when set),\n"
    "  server/sms_quota_default, server/sms_price, server/sms_gateway_url, server/sms_gateway_timeout_ms,\n"
    "  server/sms_delivery_interval_ms, server/latest_version, server/update_url, server/update_notes,\n"
    "  server/update_forced\n";

const QStringList kTools{QStringLiteral("add-staff"), QStringLiteral("add-card-type"), QStringLiteral("sms-quota"),
                         QStringLiteral("outbox"), QStringLiteral("sms-notice"), QStringLiteral("refunds"),
                         QStringLiteral("export-right")};
constexpr int kOwnPagesFromBytes = 256 * 1024;
} // namespace

int main(int argc, char** argv) {
    // Answered before anything is opened or created.
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (first == QStringLiteral("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (first == QStringLiteral("--version")) {
        std::printf("qelmar-server %s\n", qPrintable(kProgramVersion));
        return 0;
    }
    if (!first.isEmpty() && !kTools.contains(first)) {
        std::fprintf(stderr, "unknown argument: %s\n%s", qPrintable(first), kUsage);
        return 2;
    }
    // The database, its journal files and folders are the server's alone, whatever the umask.
    ::umask(077);
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    auto storage = open_storage();
    if (!storage)
        return 1;
    if (!args.isEmpty() && args.first() == QStringLiteral("add-staff"))
        return add_staff(*storage, args.mid(1));
    if (!args.isEmpty() && args.first() == QStringLiteral("add-card-type"))
        return add_card_type(*storage, args.mid(1));
    if (!args.isEmpty() && args.first() == QStringLiteral("sms-quota"))
        return add_quota(*storage, args.mid(1));
    if (!args.isEmpty() && args.first() == QStringLiteral("sms-notice"))
        return set_consumption_notice(*storage, args.mid(1));
    if (!args.isEmpty() && args.first() == QStringLiteral("outbox"))
        return list_outbox(*storage);
    if (!args.isEmpty() && args.first() == QStringLiteral("refunds"))
        return list_refunds(*storage);
    if (!args.isEmpty() && args.first() == QStringLiteral("export-right"))
        return export_right(*storage, args.mid(1));
    // Frame buffers are large and short-lived: each gets pages of its own that go back to the system
    // when it is freed, so that the memory of frames once held is not kept.
    ::mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes);
    WorkerPool pool;
    QString error;
    if (!pool.start(server_settings(), &error)) {
        std::fprintf(stderr, "cannot serve: %s\n", qPrintable(error));
        return 1;
    }
    const auto delivery = sms_delivery_from_settings(*storage);
    std::printf("listening on %u\n", unsigned(pool.port()));
    std::fflush(stdout);
    return application.exec();
}
