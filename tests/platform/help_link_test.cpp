// The help links open only http and https addresses from the settings.
#include "platform/help_link.h"

#include "support/qt_app.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Qt calls the slot by name when a registered scheme is opened, which is why the class needs
// Q_OBJECT and the moc include at the end.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};
} // namespace

TEST(HelpLink, OpensOnlyWebAddressesFromTheSettings) {
    test_application();
    OpenedUrls opened;
    const QStringList schemes{"http", "https", "file", "ftp", "javascript", "mailto"};
    // The schemes that must be refused get a handler too, so an address wrongly let through is
    // recorded here and not handed to the desktop.
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &opened, "open");
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"http://videos.example/help1.mp4", true},
        {"  HTTPS://videos.example/a?b=1  ", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"ftp://videos.example/x", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.com", false},
        {"http://", false},
        {"videos.example/help1.mp4", false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the size below counts the openings of this one call.
        opened.urls.clear();
        qputenv("QELMAR_HELP_VIDEO1", c.address);
        EXPECT_EQ(open_help_link(QStringLiteral("help/video1")), c.opened) << c.address;
        EXPECT_EQ(opened.urls.size(), c.opened ? 1 : 0) << c.address;
    }
    qunsetenv("QELMAR_HELP_VIDEO1");
    // Handlers are registered for the whole process, so they are removed before later tests run.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

#include "help_link_test.moc"
