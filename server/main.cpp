// qelmar-server: the store server of the front desks.
//   qelmar-server                      serve (settings: server/listen, server/port, server/database …)
//   qelmar-server add-staff A S USER NAME POST   add a staff account; the password is read from stdin
//   qelmar-server outbox               list the text messages waiting for delivery
//   qelmar-server sms-quota A S N      add N to the store's message count
// Waiting messages go to the message gateway when server/sms_gateway_url is set.
#include "server/listener.h"
#include "server/modules/sms_delivery.h"
#include "server/modules/sms_outbox.h"
#include "server/modules/staff.h"
#include "server/schema.h"
#include "server/server_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>
#include <cstdio>

namespace {
std::unique_ptr<Storage> open_storage() {
    const StorageConfig config = storage_config_from_settings();
    if (config.driver == QStringLiteral("QSQLITE"))
        QDir().mkpath(QFileInfo(config.database).absolutePath());
    QString error;
    auto storage = Storage::open(config, &error);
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

// One line per message: time, account, store, mobile, pieces, text.
int list_outbox(Storage& storage) {
    for (const OutboxMessage& m : waiting_sms(storage))
        std::printf("%s\t%s\t%s\t%s\t%d\t%s\n", qPrintable(m.queued_at), qPrintable(m.account),
                    qPrintable(m.store), qPrintable(m.mobile), m.pieces, qPrintable(m.text));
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
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    auto storage = open_storage();
    if (!storage)
        return 1;
    if (!args.isEmpty() && args.first() == QStringLiteral("add-staff"))
        return add_staff(*storage, args.mid(1));
    if (!args.isEmpty() && args.first() == QStringLiteral("outbox"))
        return list_outbox(*storage);
    if (!args.isEmpty() && args.first() == QStringLiteral("sms-quota"))
        return add_quota(*storage, args.mid(1));
    Listener listener(*storage);
    if (!listener.listen(listen_address(), listen_port())) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(listener.error()));
        return 1;
    }
    const auto delivery = sms_delivery_from_settings(*storage);
    std::printf("listening on %u\n", unsigned(listener.port()));
    std::fflush(stdout);
    return application.exec();
}
