// SPDX-License-Identifier: MIT
#include "desktop/linux/X11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#if !QT_CONFIG(xcb)
#error "X11.cpp asks the X server through Qt's xcb platform: build X11Stub.cpp instead"
#endif

#include <xcb/xcb.h>

namespace zirazez::runtime::x11 {

namespace {

// xcb's replies are allocated with malloc and freed by their receiver: a reply is held in a
// pointer that frees it.
struct Free
{
    void operator()(void* raw) const { std::free(raw); }
};

template <class T>
using Reply = std::unique_ptr<T, Free>;

template <class T>
Reply<T> reply(T* raw)
{
    return Reply<T>(raw);
}

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Frame widths in the X server's pixels as widths in the window's own pixels, rounded up, so
// that a window placed by them lies inside an area whatever Qt's scaling.
QMargins fromServerPixels(const QMargins& extents, const QWidget& window)
{
    const qreal ratio = window.devicePixelRatioF();
    const auto width = [ratio](int pixels) { return int(std::ceil(pixels / ratio)); };
    return {width(extents.left()), width(extents.top()), width(extents.right()),
            width(extents.bottom())};
}

// Frame widths from the items of _NET_FRAME_EXTENTS: left, right, top, bottom.
QMargins extentsFromItems(const std::vector<std::uint32_t>& items)
{
    if (items.size() != 4)
        return {};
    return {int(items[0]), int(items[2]), int(items[1]), int(items[3])};
}

bool listedAsSupported(xcb_atom_t wanted)
{
    if (wanted == XCB_ATOM_NONE)
        return false;
    const std::vector<std::uint32_t> atoms = property(root(), "_NET_SUPPORTED", 4096);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

} // namespace

bool available()
{
    return connection() != nullptr;
}

void flush()
{
    if (xcb_connection_t* c = connection())
        xcb_flush(c);
}

Window root()
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

Window window(const QWidget& widget)
{
    return static_cast<xcb_window_t>(widget.winId());
}

Atom atom(const char* name)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_ATOM_NONE;
    // An atom, once the server has one for a name, keeps it for as long as the connection
    // lasts: each is asked for once, not on every look at a frame.
    static xcb_connection_t* cachedFor = nullptr;
    static std::unordered_map<std::string, Atom> known;
    if (cachedFor != c) {
        known.clear();
        cachedFor = c;
    }
    if (const auto found = known.find(name); found != known.end())
        return found->second;
    const auto answer = reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr));
    if (answer == nullptr || answer->atom == XCB_ATOM_NONE)
        return XCB_ATOM_NONE;
    known.emplace(name, answer->atom);
    return answer->atom;
}

std::vector<std::uint32_t> property(Window window, Atom name, std::uint32_t count)
{
    xcb_connection_t* c = connection();
    if (c == nullptr || name == XCB_ATOM_NONE)
        return {};
    const auto answer = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, count), nullptr));
    if (answer == nullptr || answer->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
    return {items, items + xcb_get_property_value_length(answer.get()) / 4};
}

std::vector<std::uint32_t> property(Window window, const char* name, std::uint32_t count)
{
    return property(window, atom(name), count);
}

namespace {

void appendAtom(Window window, const char* name, const char* value)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return;
    const xcb_atom_t property = atom(name);
    const xcb_atom_t item = atom(value);
    if (property == XCB_ATOM_NONE || item == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_ATOM, 32, 1, &item);
    xcb_flush(c);
}

void sendClientMessage(Window window, Atom type, const std::array<std::uint32_t, 5>& data = {})
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(c, 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

} // namespace

bool windowManagerRunning()
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return false;
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root()), nullptr));
    return attributes != nullptr &&
           (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

Window frameWindow(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    const xcb_window_t rootWindow = root();
    xcb_window_t outer = window;
    for (;;) {
        const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr));
        if (tree == nullptr || tree->parent == rootWindow || tree->parent == XCB_WINDOW_NONE)
            break;
        outer = tree->parent;
    }
    return outer;
}

QRect geometry(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    const auto answer = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (answer == nullptr)
        return {};
    const int border = answer->border_width;
    return {answer->x, answer->y, answer->width + 2 * border, answer->height + 2 * border};
}

QRect clientRect(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    const auto size = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    const auto place = reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root(), 0, 0), nullptr));
    if (size == nullptr || place == nullptr)
        return {};
    return {place->dst_x, place->dst_y, size->width, size->height};
}

std::vector<Window> rootChildren()
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root()), nullptr));
    if (tree == nullptr)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

bool stackedAbove(Window window, Window other)
{
    const std::vector<Window> stack = rootChildren();
    const auto upper = std::find(stack.begin(), stack.end(), frameWindow(window));
    const auto lower = std::find(stack.begin(), stack.end(), frameWindow(other));
    return upper != stack.end() && lower != stack.end() && upper > lower;
}

bool viewable(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return false;
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void mapWindow(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return;
    xcb_map_window(c, window);
    xcb_flush(c);
}

std::optional<QMargins> reportedFrame(const QWidget& window)
{
    if (!available() || window.windowHandle() == nullptr)
        return std::nullopt;
    if (!windowManagerRunning())
        return QMargins();
    const xcb_window_t client = x11::window(window);
    const xcb_window_t frame = frameWindow(client);
    if (frame != client && frame != XCB_WINDOW_NONE) {
        const QRect outer = geometry(frame);
        const QRect inner = clientRect(client);
        const QMargins widths(inner.left() - outer.left(), inner.top() - outer.top(),
                              outer.right() - inner.right(), outer.bottom() - inner.bottom());
        // A frame window that does not yet hold the client window whole is still being made.
        if (outer.contains(inner) && !inner.isEmpty())
            return fromServerPixels(widths, window);
    }
    for (const char* name : {"_NET_FRAME_EXTENTS", "_KDE_NET_WM_FRAME_STRUT"}) {
        const std::vector<std::uint32_t> items = property(client, name, 4);
        if (items.size() == 4)
            return fromServerPixels(extentsFromItems(items), window);
    }
    return std::nullopt;
}

std::optional<QMargins> visibleFrame(const QWidget& window)
{
    const std::optional<QMargins> whole = reportedFrame(window);
    if (!whole)
        return std::nullopt;
    const std::vector<std::uint32_t> items = property(x11::window(window), "_NET_FRAME_EXTENTS", 4);
    if (items.size() != 4)
        return whole;
    const QMargins announced = fromServerPixels(extentsFromItems(items), window);
    const bool withinFrameWindow =
        announced.left() <= whole->left() && announced.top() <= whole->top() &&
        announced.right() <= whole->right() && announced.bottom() <= whole->bottom();
    return withinFrameWindow ? announced : whole;
}

namespace {

// Tells of each drop of a window's visibility, which the X server reports once another window
// comes to lie over it.
class CoveringWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    CoveringWatch(QWidget& window, xcb_window_t id, std::function<void()> covered)
        : QObject(&window), m_id(id), m_covered(std::move(covered))
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~CoveringWatch() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
            return false;
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
        if (visibility->window == m_id && visibility->state != XCB_VISIBILITY_UNOBSCURED)
            QMetaObject::invokeMethod(
                this, [this] { m_covered(); }, Qt::QueuedConnection);
        return false;
    }

private:
    xcb_window_t m_id;
    std::function<void()> m_covered;
};

} // namespace

void watchCovering(QWidget& window, std::function<void()> covered)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return;
    const xcb_window_t id = x11::window(window);
    // Qt selects the events it needs on its windows; visibility is added to those.
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (attributes == nullptr)
        return;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    new CoveringWatch(window, id, std::move(covered));
}

namespace {

// Tells of each change to a window's frame that reaches the program as an X event but not always
// as a Qt event: the window put into a frame window (ReparentNotify), the window or its frame
// window moved or resized (ConfigureNotify: Qt sends no event where the server grants the place
// Qt already took to be granted; selected on the frame window, which is the window manager's),
// and the frame announced or announced anew (PropertyNotify of _NET_FRAME_EXTENTS, or kwin's
// own _KDE_NET_WM_FRAME_STRUT).
class FrameWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    FrameWatch(QObject& owner, xcb_window_t id, std::function<void()> changed)
        : QObject(&owner), m_id(id), m_changed(std::move(changed)),
          m_extents(atom("_NET_FRAME_EXTENTS")), m_strut(atom("_KDE_NET_WM_FRAME_STRUT"))
    {
        watchFrameWindow();
        qGuiApp->installNativeEventFilter(this);
    }
    ~FrameWatch() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY:
            if (static_cast<const xcb_reparent_notify_event_t*>(message)->window == m_id) {
                watchFrameWindow();
                m_changed();
            }
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
            if (configure->window == m_id || configure->window == m_frame)
                m_changed();
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
            if (property->window == m_id &&
                (property->atom == m_extents || property->atom == m_strut))
                m_changed();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // The frame window's changes of place and size are selected, as another client's events
    // can be: Qt selects those of the program's own windows only.
    void watchFrameWindow()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t frame = frameWindow(m_id);
        if (c == nullptr || frame == m_frame || frame == m_id)
            return;
        m_frame = frame;
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, frame, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    xcb_window_t m_id;
    xcb_window_t m_frame = XCB_WINDOW_NONE;
    std::function<void()> m_changed;
    xcb_atom_t m_extents;
    xcb_atom_t m_strut;
};

} // namespace

void watchFrame(QObject& owner, const QWidget& window, std::function<void()> changed)
{
    if (available())
        new FrameWatch(owner, x11::window(window), std::move(changed));
}

void skipTaskBar(QWidget& window)
{
    if (available())
        appendAtom(x11::window(window), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR");
}

namespace {

// When the window's frame was asked for (requestFrameExtents), on the steady clock, kept on the
// window itself.
constexpr char FrameAskedProperty[] = "zirazezFrameAskedAt";

using Clock = std::chrono::steady_clock;

// Sends _NET_REQUEST_FRAME_EXTENTS and marks the window with the moment; nothing where the
// window manager does not list the request.
std::optional<Clock::time_point> sendFrameRequest(QWidget& window)
{
    if (!available() || !listedAsSupported(atom("_NET_REQUEST_FRAME_EXTENTS")))
        return std::nullopt;
    sendClientMessage(x11::window(window), atom("_NET_REQUEST_FRAME_EXTENTS"));
    const Clock::time_point now = Clock::now();
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch());
    window.setProperty(FrameAskedProperty, qint64(sinceEpoch.count()));
    return now;
}

std::optional<Clock::time_point> frameAskedAt(const QWidget& window)
{
    const QVariant askedAt = window.property(FrameAskedProperty);
    if (!askedAt.isValid())
        return std::nullopt;
    return Clock::time_point(std::chrono::nanoseconds(askedAt.toLongLong()));
}

} // namespace

void requestFrameExtents(QWidget& window)
{
    sendFrameRequest(window);
}

QMargins announcedFrame(QWidget& window)
{
    if (!available())
        return {};
    std::optional<Clock::time_point> asked = frameAskedAt(window);
    if (!asked)
        asked = sendFrameRequest(window);
    if (!asked)
        return {};

    // The window manager answers at once as a rule, within a millisecond or two; the property
    // is read again every quarter millisecond, so that the start waits no longer than the
    // answer takes. A window manager that lists the request may still never answer it
    // (fluxbox), so the wait ends a few milliseconds after the request whatever comes: the
    // window is then placed by a guess and corrected once it is framed. Asked early enough,
    // the property is read once.
    const xcb_window_t id = x11::window(window);
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    const Clock::time_point deadline = *asked + std::chrono::milliseconds(3);
    for (;;) {
        const std::vector<std::uint32_t> items = property(id, extents, 4);
        if (items.size() == 4)
            return fromServerPixels(extentsFromItems(items), window);
        if (Clock::now() >= deadline)
            return {};
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
}

} // namespace zirazez::runtime::x11
