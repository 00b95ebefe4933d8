#pragma once
// The function keys F1–F8 without a modifier, for the whole desk: they are caught before any window of
// the program (a modal one included, which would block the main window's own shortcuts), and under
// X11 also grabbed on the display, so that they work with another program in front. A display that
// allows no grab (Wayland, offscreen) has the first only. Every press is told once; a held key's
// repeats are not presses.
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QSet>
#include <QtGlobal>

constexpr int kFunctionKeyCount = 8;

class HotKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit HotKeys(QObject* parent = nullptr);
    ~HotKeys() override;

    // Whether the display holds the grab of all eight keys.
    bool system_wide() const { return grabbed_.size() == kFunctionKeyCount; }

signals:
    // 0 for F1 up to 7 for F8.
    void pressed(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    struct GrabbedKey {
        quint8 keycode;
        int key;
    };
    void grab_on_display();
    void release_display_grab();
    int grabbed_key(quint8 keycode) const;

    QList<GrabbedKey> grabbed_;
    quint32 root_ = 0;
    QSet<quint8> held_; // grabbed keys down now
    // A display that sends a held key's repeats as release and press at one time.
    quint8 last_released_ = 0;
    quint32 last_release_time_ = 0;
};
