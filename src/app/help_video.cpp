/*
 * Hands the web address stored in a setting to the desktop's browser after checking its form.
 */
#include "app/help_video.h"

#include "core/settings.h"

#include <QDesktopServices>
#include <QUrl>

bool open_help_video(const QString& setting_key) {
    // StrictMode makes a malformed address invalid, where the tolerant mode would try to repair
    // it.
    const QUrl address(setting(setting_key), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    return QDesktopServices::openUrl(address);
}
