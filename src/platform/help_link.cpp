#include "platform/help_link.h"

#include "core/settings.h"

#include <QDesktopServices>
#include <QUrl>

bool open_help_link(const QString& setting_key) { return open_web_address(setting(setting_key)); }

bool open_web_address(const QString& text) {
    const QUrl address(text.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false;
    return QDesktopServices::openUrl(address);
}
