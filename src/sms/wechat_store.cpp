/*
 * Asks the server for the version text and builds the page addresses from a local setting without
 * any request. The base address is checked before anything is appended to it, so a refused setting
 * yields an error and no partial list.
 */
#include "sms/wechat_store.h"

#include "core/settings.h"
#include "core/text_helpers.h"
#include "data/server_link.h"

#include <QUrl>

namespace wechat {

Result<QString> version_text(StoreSession& session) {
    const auto reply = query_once(session, command::wechat_version);
    if (!reply)
        return std::unexpected(reply.error());
    return reply->field_of(0, QStringLiteral("版本号"));
}

Result<QStringList> page_addresses(const StoreSession& session) {
    QString base = setting(kWechatBaseSetting).trimmed();
    const QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return failure(QStringLiteral("微信互动网址未设置或不是http/https地址！"));
    // The page paths begin with a slash, so a base ending in "/app//" is cut to "/app" first.
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString query = QStringLiteral("?id=") + percent_encode(session.account) + QStringLiteral("&store=")
                          + percent_encode(session.store);
    // WechatWindow matches these to its fields by position, so the order counts.
    QStringList addresses;
    for (const QString& page : {QStringLiteral("/cs/index.jsp"), QStringLiteral("/cs/verifyTicket.jsp"),
                                QStringLiteral("/cs/lineChart.jsp")})
        addresses << base + page + query;
    return addresses;
}

} // namespace wechat
