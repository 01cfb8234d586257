// SPDX-License-Identifier: MIT
#include "runtime/Desktop.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#if ZIRAZEZ_HAVE_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace zirazez::runtime {

#if ZIRAZEZ_HAVE_XCB && QT_CONFIG(xcb)
namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The 32-bit items of a window's property, up to `count`; empty when it has none.
std::vector<std::uint32_t> property(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t name, std::uint32_t count)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, count);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<std::uint32_t> items;
    if (reply != nullptr && reply->format == 32) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        items.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return items;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace
#endif

#if ZIRAZEZ_HAVE_XCB && QT_CONFIG(xcb)
namespace {

// Frame widths in the X server's pixels as widths in the window's own pixels, rounded up, so
// that a window placed by them lies inside an area whatever Qt's scaling.
QMargins fromServerPixels(const std::vector<std::uint32_t>& extents, const QWidget& window)
{
    const qreal ratio = window.devicePixelRatioF();
    const auto width = [ratio](std::uint32_t pixels) { return int(std::ceil(pixels / ratio)); };
    return {width(extents[0]), width(extents[2]), width(extents[1]), width(extents[3])};
}

} // namespace
#endif

QMargins windowManagerFrame(const QWidget& window)
{
#if ZIRAZEZ_HAVE_XCB && QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || window.windowHandle() == nullptr)
        return {};
    const std::vector<std::uint32_t> extents =
        property(connection, static_cast<xcb_window_t>(window.windowHandle()->winId()),
                 atom(connection, "_NET_FRAME_EXTENTS"), 4);
    return extents.size() == 4 ? fromServerPixels(extents, window) : QMargins();
#else
    Q_UNUSED(window);
    return {};
#endif
}

QMargins announcedFrame(QWidget& window)
{
#if ZIRAZEZ_HAVE_XCB && QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return {};
    const xcb_window_t root = rootWindow(connection);
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    const std::vector<std::uint32_t> supported =
        property(connection, root, atom(connection, "_NET_SUPPORTED"), 4096);
    if (request == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end())
        return {};

    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers at once as a rule, within a millisecond; the property is read
    // again every half millisecond, so that the start waits no longer than the answer takes. A
    // busy window manager is given a fifth of a second, after which the window is placed by a
    // guess and corrected once it is framed.
    for (int attempt = 0; attempt < 400; ++attempt) {
        const std::vector<std::uint32_t> items = property(connection, id, extents, 4);
        if (items.size() == 4)
            return fromServerPixels(items, window);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return {};
#else
    Q_UNUSED(window);
    return {};
#endif
}

void skipTaskBar(QWidget& window)
{
#if ZIRAZEZ_HAVE_XCB && QT_CONFIG(xcb)
    // Qt's tool windows would skip the task bar as well, but they stay above the other
    // windows and have no minimise or maximise button. The state is set before the window
    // is first mapped; Qt adds its own states to the ones it finds there.
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;

    const auto atom = [connection](const char* name) { return runtime::atom(connection, name); };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                        state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

void setTransientFor(QWidget& window, QWidget& owner)
{
    // Both native windows must exist for the one to name the other.
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

namespace {

// The dynamic property that marks a window to be exposed as a dialog.
constexpr char DialogProperty[] = "zirazezAccessibleDialog";

QAccessibleInterface* dialogInterface(const QString& /*className*/, QObject* object)
{
    // Asked once for each class of the object, most derived first: the first answer serves.
    if (object == nullptr || !object->isWidgetType() || !object->property(DialogProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
}

} // namespace

void exposeAsDialog(QWidget& window)
{
    static const bool installed = [] {
        QAccessible::installFactory(dialogInterface);
        return true;
    }();
    Q_UNUSED(installed);
    window.setProperty(DialogProperty, true);
}

} // namespace zirazez::runtime
