#include "platform/hot_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <xcb/xcb.h>

namespace {
constexpr quint32 kFirstFunctionKeySym = 0xffbe; // F1; F2 … F8 follow it

// A grab holds whatever the lock keys are: it is made once with each of their combinations.
constexpr quint16 kLockCombinations[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

xcb_connection_t* x11_connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The keycode of each of F1 … F8 on the display's keyboard (0 where it has none).
QList<quint8> function_keycodes(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    QList<quint8> keycodes(kFunctionKeyCount, 0);
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)), nullptr);
    if (!mapping)
        return keycodes;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    for (int code = 0; code < count; ++code) {
        const quint32 symbol = symbols[code * mapping->keysyms_per_keycode];
        const qint64 key = qint64(symbol) - kFirstFunctionKeySym;
        if (key >= 0 && key < kFunctionKeyCount && keycodes[key] == 0)
            keycodes[key] = quint8(setup->min_keycode + code);
    }
    free(mapping);
    return keycodes;
}

// A grab another program holds already is refused by the display.
bool grab_key(xcb_connection_t* connection, xcb_window_t root, quint8 keycode) {
    bool all = true;
    for (const quint16 locks : kLockCombinations) {
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 1, root, locks, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        all = all && !error;
        free(error);
    }
    return all;
}

void ungrab_key(xcb_connection_t* connection, xcb_window_t root, quint8 keycode) {
    for (const quint16 locks : kLockCombinations)
        xcb_ungrab_key(connection, keycode, root, locks);
}
} // namespace

HotKeys::HotKeys(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    grab_on_display();
}

HotKeys::~HotKeys() { release_display_grab(); }

void HotKeys::grab_on_display() {
    xcb_connection_t* connection = x11_connection();
    if (!connection)
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QList<quint8> keycodes = function_keycodes(connection);
    for (int key = 0; key < kFunctionKeyCount; ++key) {
        if (keycodes[key] == 0)
            continue;
        if (grab_key(connection, root_, keycodes[key]))
            grabbed_.append({keycodes[key], key});
        else
            ungrab_key(connection, root_, keycodes[key]);
    }
    xcb_flush(connection);
    if (!grabbed_.isEmpty())
        qApp->installNativeEventFilter(this);
}

void HotKeys::release_display_grab() {
    xcb_connection_t* connection = x11_connection();
    if (!connection || grabbed_.isEmpty())
        return;
    for (const GrabbedKey& grabbed : std::as_const(grabbed_))
        ungrab_key(connection, root_, grabbed.keycode);
    xcb_flush(connection);
    grabbed_.clear();
}

int HotKeys::grabbed_key(quint8 keycode) const {
    for (const GrabbedKey& grabbed : grabbed_)
        if (grabbed.keycode == keycode)
            return grabbed.key;
    return -1;
}

// Any window of the program: the key is taken before the window (or a modal one over it) sees it.
bool HotKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key() - Qt::Key_F1;
    if (key < 0 || key >= kFunctionKeyCount || (press->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (!press->isAutoRepeat())
        emit pressed(key);
    return true;
}

// The grab's own events name the root window; a press in one of the program's windows comes as a key
// event of that window, to eventFilter.
bool HotKeys::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
        return false;
    const auto* key_event = static_cast<const xcb_key_press_event_t*>(message);
    const int key = grabbed_key(key_event->detail);
    if (key_event->event != root_ || key < 0)
        return false;
    if (kind == XCB_KEY_RELEASE) {
        held_.remove(key_event->detail);
        last_released_ = key_event->detail;
        last_release_time_ = key_event->time;
        return true;
    }
    const bool repeat = held_.contains(key_event->detail)
                        || (last_released_ == key_event->detail && last_release_time_ == key_event->time);
    held_.insert(key_event->detail);
    if (!repeat)
        emit pressed(key);
    return true;
}
