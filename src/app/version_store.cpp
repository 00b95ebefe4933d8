#include "app/version_store.h"

#include "data/server_link.h"

namespace versions {

Result<VersionNotice> load(StoreSession& session) {
    const auto reply = request_record_set(session, command::version_notice);
    if (!reply)
        return std::unexpected(reply.error());
    return VersionNotice{reply->field(QStringLiteral("版本号")), reply->field(QStringLiteral("更新内容")),
                         reply->field(QStringLiteral("是否强制")), reply->field(QStringLiteral("下载地址"))};
}

QUrl download_url(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
    if (!url.isValid() || url.host().isEmpty() || !web)
        return {};
    return url;
}

} // namespace versions
