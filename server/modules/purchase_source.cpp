#include "server/modules/purchase_source.h"

#include "core/http_client.h"
#include "core/settings.h"
#include "server/modules/modules.h"
#include "server/schema.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>
#include <QtDebug>

#include <mutex>

namespace {
constexpr int kFetchTimeoutMs = 5000;
constexpr int kLineFields = 6; // 订单号, 购买日期, 购买项目, 项目价格, 卡号, 购买人预留信息

using StoreKey = QPair<QString, QString>;

// What the platform sent on the read road, until the write has committed it: the platform is asked
// once per request, and never while the database's write lock is held.
std::mutex kept_mutex;
QHash<StoreKey, QList<QStringList>> kept_lines;

void keep(const StoreKey& store, const QList<QStringList>& lines) {
    const std::lock_guard lock(kept_mutex);
    for (const QStringList& line : lines)
        if (!kept_lines[store].contains(line))
            kept_lines[store] << line;
}

QList<QStringList> kept(const StoreKey& store) {
    const std::lock_guard lock(kept_mutex);
    return kept_lines.value(store);
}

void drop(const StoreKey& store, const QList<QStringList>& lines) {
    const std::lock_guard lock(kept_mutex);
    QList<QStringList>& left = kept_lines[store];
    for (const QStringList& line : lines)
        left.removeAll(line);
    if (left.isEmpty())
        kept_lines.remove(store);
}

bool well_formed(const QStringList& line) {
    bool number = false;
    line.value(3).toDouble(&number);
    return line.size() == kLineFields && !line[0].isEmpty() && number
           && QDateTime::fromString(line[1], QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid();
}

QString source_address(const QString& base, const StoreKey& store) {
    return base + (base.contains(u'?') ? u'&' : u'?') + QStringLiteral("account=")
           + QString::fromLatin1(QUrl::toPercentEncoding(store.first)) + QStringLiteral("&store=")
           + QString::fromLatin1(QUrl::toPercentEncoding(store.second));
}

// The platform's lines for the store; none when the source is unset, fails or is slow (logged).
QList<QStringList> fetched(const StoreKey& store) {
    const QString base = setting(QStringLiteral("server/online_purchases_url"));
    if (base.isEmpty())
        return {};
    const QString scheme = QUrl(base).scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        qWarning().noquote() << "server/online_purchases_url is no http(s) address; no purchases fetched";
        return {};
    }
    HttpExchange exchange;
    exchange.url = source_address(base, store);
    exchange.timeout_ms = kFetchTimeoutMs;
    const QByteArray body = http_request(exchange);
    if (exchange.status < 200 || exchange.status > 299) {
        qWarning().noquote() << "online purchases of" << store.first << store.second
                             << "not fetched: status" << exchange.status;
        return {};
    }
    QList<QStringList> lines;
    for (QString text : QString::fromUtf8(body).split(u'\n', Qt::SkipEmptyParts)) {
        if (text.endsWith(u'\r'))
            text.chop(1);
        const QStringList line = text.split(u'\t');
        if (well_formed(line))
            lines << line;
        else if (!text.isEmpty())
            qWarning().noquote() << "online purchase line of" << store.first << store.second << "skipped:" << text;
    }
    return lines;
}

// Each 订单号 once per store: the purchase is added with its order's first arrival.
bool store_line(CommandContext& context, const QStringList& line) {
    static const QString sql =
        QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 订单号) VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
            .arg(quoted_name(server_tables::fetched_orders));
    const int added = context.storage.execute_counted(sql, {context.account, context.store, line[0]});
    if (added != 1)
        return added == 0;
    return context.storage.insert_row(shop_table(table_names::online_purchases),
                                      {line[2], line[3], line[1], line[5], QStringLiteral("否"), context.account,
                                       context.store, line[4]});
}
} // namespace

bool store_new_purchases(CommandContext& context) {
    const StoreKey store{context.account, context.store};
    // Asked on the request's first read only: a read made again and the write use what was kept.
    if (context.storage.read_only() && !context.batch.read_repeated)
        keep(store, fetched(store));
    const QList<QStringList> lines = kept(store);
    for (const QStringList& line : lines)
        if (!store_line(context, line))
            return false;
    if (!lines.isEmpty())
        context.storage.after_commit([store, lines] { drop(store, lines); });
    return true;
}
