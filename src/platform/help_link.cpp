#include "platform/help_link.h"

#include "core/settings.h"

#include <QDesktopServices>
#include <QUrl>

bool open_help_link(const QString& setting_key) {
    const QUrl address(setting(setting_key).trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false;
    return QDesktopServices::openUrl(address);
}
