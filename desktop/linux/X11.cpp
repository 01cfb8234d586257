// SPDX-License-Identifier: MIT
#include "desktop/linux/X11.h"

#include "desktop/linux/X11Reader.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#if !QT_CONFIG(xcb)
#error "X11.cpp asks the X server through Qt's xcb platform: build X11Stub.cpp instead"
#endif

#include <xcb/xcb.h>

namespace zirazez::desktop::x11 {

namespace {

// The program's own reads of the X server: its replies are the round trips that roundTrips()
// counts, and only they.
Reader& program()
{
    static Reader reader;
    return reader;
}

xcb_connection_t* connection()
{
    return Reader::connection();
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

bool listedAsSupported(xcb_atom_t wanted)
{
    if (wanted == XCB_ATOM_NONE)
        return false;
    const std::vector<std::uint32_t> atoms =
        program().property(program().root(), "_NET_SUPPORTED", 4096);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

} // namespace

bool available()
{
    return connection() != nullptr;
}

std::uint64_t roundTrips()
{
    return program().repliesWaitedFor();
}

void flush()
{
    if (xcb_connection_t* c = connection())
        xcb_flush(c);
}

Window window(const QWidget& widget)
{
    return static_cast<xcb_window_t>(widget.winId());
}

namespace {

void appendAtom(Window window, const char* name, const char* value)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return;
    const xcb_atom_t property = program().atom(name);
    const xcb_atom_t item = program().atom(value);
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
    xcb_send_event(c, 0, program().root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

} // namespace

QRect clientRect(Window window)
{
    return program().clientRect(window);
}

bool stackedAbove(Window window, Window other)
{
    return program().stackedAbove(window, other);
}

bool viewable(Window window)
{
    return program().viewable(window);
}

void mapWindow(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return;
    xcb_map_window(c, window);
    xcb_flush(c);
}

namespace {

// The frame's widths as the window manager has reported them (reportedFrame), from what the X
// server tells of the client window and its frame window: `frame` none while the client has no
// frame window, `items` those of _NET_FRAME_EXTENTS and kwin's _KDE_NET_WM_FRAME_STRUT.
std::optional<QMargins> frameOf(const QWidget& window, const QRect& frame, const QRect& client,
                                const std::vector<std::uint32_t>& extents,
                                const std::vector<std::uint32_t>& strut)
{
    if (!frame.isNull()) {
        const QMargins widths(client.left() - frame.left(), client.top() - frame.top(),
                              frame.right() - client.right(), frame.bottom() - client.bottom());
        // A frame window that does not yet hold the client window whole is still being made.
        if (frame.contains(client) && !client.isEmpty())
            return fromServerPixels(widths, window);
    }
    for (const auto* items : {&extents, &strut}) {
        if (items->size() == 4)
            return fromServerPixels(extentsFromItems(*items), window);
    }
    return std::nullopt;
}

// The frame the user sees (visibleFrame), of the whole frame `whole` and the announced widths.
std::optional<QMargins> visibleOf(const QWidget& window, const std::optional<QMargins>& whole,
                                  const std::vector<std::uint32_t>& extents)
{
    if (!whole || extents.size() != 4)
        return whole;
    const QMargins announced = fromServerPixels(extentsFromItems(extents), window);
    const bool withinFrameWindow =
        announced.left() <= whole->left() && announced.top() <= whole->top() &&
        announced.right() <= whole->right() && announced.bottom() <= whole->bottom();
    return withinFrameWindow ? announced : whole;
}

} // namespace

std::optional<QMargins> reportedFrame(const QWidget& window)
{
    if (!available() || window.windowHandle() == nullptr)
        return std::nullopt;
    if (!program().windowManagerRunning())
        return QMargins();
    const xcb_window_t client = x11::window(window);
    const xcb_window_t frame = program().frameWindow(client);
    const bool framed = frame != client && frame != XCB_WINDOW_NONE;
    return frameOf(window, framed ? program().geometry(frame) : QRect(),
                   framed ? clientRect(client) : QRect(),
                   program().property(client, "_NET_FRAME_EXTENTS", 4),
                   program().property(client, "_KDE_NET_WM_FRAME_STRUT", 4));
}

std::optional<QMargins> visibleFrame(const QWidget& window)
{
    return visibleOf(window, reportedFrame(window),
                     program().property(x11::window(window), "_NET_FRAME_EXTENTS", 4));
}

namespace {

// Sees each event of the X server that reaches the program through Qt's xcb platform, for as
// long as it lives; it takes none of them, and Qt handles each as well.
class ServerEvents : public QAbstractNativeEventFilter
{
public:
    ServerEvents() { qGuiApp->installNativeEventFilter(this); }
    ~ServerEvents() override { qGuiApp->removeNativeEventFilter(this); }
    ServerEvents(const ServerEvents&) = delete;
    ServerEvents& operator=(const ServerEvents&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) final
    {
        if (type == "xcb_generic_event_t")
            seen(static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f, message);
        return false;
    }

protected:
    // The event of the type (XCB_REPARENT_NOTIFY, ...), whose struct `event` points to.
    virtual void seen(int type, const void* event) = 0;
};

} // namespace

// Tells of each drop of a window's visibility, which the X server reports once another window
// comes to lie over it.
class CoveringWatch::Watch : public QObject, public ServerEvents
{
public:
    Watch(xcb_window_t id, std::function<void()> covered) : m_id(id), m_covered(std::move(covered))
    {}

protected:
    void seen(int type, const void* event) override
    {
        if (type != XCB_VISIBILITY_NOTIFY)
            return;
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(event);
        if (visibility->window == m_id && visibility->state != XCB_VISIBILITY_UNOBSCURED)
            QMetaObject::invokeMethod(
                this, [this] { m_covered(); }, Qt::QueuedConnection);
    }

private:
    xcb_window_t m_id;
    std::function<void()> m_covered;
};

CoveringWatch::CoveringWatch(QWidget& window, std::function<void()> covered)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return;
    const xcb_window_t id = x11::window(window);
    // Qt selects the events it needs on its windows; visibility is added to those.
    const auto attributes = program().reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (attributes == nullptr)
        return;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    m_watch = std::make_unique<Watch>(id, std::move(covered));
}

CoveringWatch::~CoveringWatch() = default;

// Keeps what the X server has told of a window's frame, and tells of each change that reaches
// the program as an X event but not always as a Qt event: the window put into a frame window
// (ReparentNotify), the window or its frame window moved or resized (ConfigureNotify: Qt sends
// no event where the server grants the place Qt already took to be granted; selected on the
// frame window, which is the window manager's), and the frame announced or announced anew
// (PropertyNotify of _NET_FRAME_EXTENTS, or kwin's own _KDE_NET_WM_FRAME_STRUT). What an event
// has changed is read again once, when next asked for.
class FrameWatch::Watch : public ServerEvents
{
public:
    Watch(const QWidget& window, std::function<void()> changed)
        : m_window(window), m_id(x11::window(window)), m_changed(std::move(changed)),
          m_extentsAtom(program().atom("_NET_FRAME_EXTENTS")),
          m_strutAtom(program().atom("_KDE_NET_WM_FRAME_STRUT")),
          m_windowManager(program().windowManagerRunning())
    {
        watchFrameWindow();
    }

    void seen(int type, const void* event) override
    {
        switch (type) {
        case XCB_REPARENT_NOTIFY:
            if (static_cast<const xcb_reparent_notify_event_t*>(event)->window == m_id) {
                watchFrameWindow();
                forgetGeometry();
                m_changed();
            }
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = static_cast<const xcb_configure_notify_event_t*>(event);
            if (configure->window == m_id || configure->window == m_frame) {
                forgetGeometry();
                m_changed();
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == m_id && property->atom == m_extentsAtom) {
                m_extents.reset();
                m_changed();
            } else if (property->window == m_id && property->atom == m_strutAtom) {
                m_strut.reset();
                m_changed();
            }
            break;
        }
        default:
            break;
        }
    }

    QRect client()
    {
        if (m_client.isNull())
            m_client = x11::clientRect(m_id);
        return m_client;
    }

    // The client window and its frame window are read again, both at once, after an event
    // that tells of a change to either, or a request of the program's: a frame window's place
    // read at one moment and the client's at another need not fit together while the window
    // manager resizes the frame.
    void forgetGeometry()
    {
        m_client = {};
        m_frameRect = {};
    }

    std::optional<QMargins> reported()
    {
        if (!m_windowManager)
            return QMargins();
        if (m_frame != XCB_WINDOW_NONE) {
            if (m_frameRect.isNull())
                m_frameRect = program().geometry(m_frame);
            const QRect inner = client();
            if (m_frameRect.contains(inner) && !inner.isEmpty())
                return frameOf(m_window, m_frameRect, inner, {}, {});
        }
        if (!extents().empty())
            return frameOf(m_window, {}, {}, extents(), {});
        return frameOf(m_window, {}, {}, {}, strut());
    }

    std::optional<QMargins> visible() { return visibleOf(m_window, reported(), extents()); }

private:
    const std::vector<std::uint32_t>& extents()
    {
        if (!m_extents)
            m_extents = program().property(m_id, m_extentsAtom, 4);
        return *m_extents;
    }

    const std::vector<std::uint32_t>& strut()
    {
        if (!m_strut)
            m_strut = program().property(m_id, m_strutAtom, 4);
        return *m_strut;
    }

    // The frame window's changes of place and size are selected, as another client's events
    // can be: Qt selects those of the program's own windows only.
    void watchFrameWindow()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t frame = program().frameWindow(m_id);
        if (c == nullptr || frame == m_frame)
            return;
        m_frame = frame == m_id ? xcb_window_t(XCB_WINDOW_NONE) : frame;
        if (m_frame == XCB_WINDOW_NONE)
            return;
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, m_frame, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    const QWidget& m_window;
    xcb_window_t m_id;
    std::function<void()> m_changed;
    xcb_atom_t m_extentsAtom;
    xcb_atom_t m_strutAtom;
    bool m_windowManager;
    xcb_window_t m_frame = XCB_WINDOW_NONE;
    QRect m_frameRect;
    QRect m_client;
    std::optional<std::vector<std::uint32_t>> m_extents;
    std::optional<std::vector<std::uint32_t>> m_strut;
};

FrameWatch::FrameWatch(const QWidget& window, std::function<void()> changed)
{
    if (available())
        m_watch = std::make_unique<Watch>(window, std::move(changed));
}

FrameWatch::~FrameWatch() = default;

std::optional<QMargins> FrameWatch::reportedFrame()
{
    return m_watch != nullptr ? m_watch->reported() : std::nullopt;
}

std::optional<QMargins> FrameWatch::visibleFrame()
{
    return m_watch != nullptr ? m_watch->visible() : std::nullopt;
}

QRect FrameWatch::clientRect()
{
    return m_watch != nullptr ? m_watch->client() : QRect();
}

void FrameWatch::forgetGeometry()
{
    if (m_watch != nullptr)
        m_watch->forgetGeometry();
}

void skipTaskBar(QWidget& window)
{
    if (available())
        appendAtom(x11::window(window), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR");
}

void requestFrameExtents(QWidget& window)
{
    if (available() && listedAsSupported(program().atom("_NET_REQUEST_FRAME_EXTENTS")))
        sendClientMessage(x11::window(window), program().atom("_NET_REQUEST_FRAME_EXTENTS"));
}

std::optional<QMargins> announcedFrame(QWidget& window)
{
    if (!available())
        return std::nullopt;
    const std::vector<std::uint32_t> items =
        program().property(x11::window(window), "_NET_FRAME_EXTENTS", 4);
    if (items.size() == 4)
        return fromServerPixels(extentsFromItems(items), window);
    // Not announced yet: asked for now, for the watch of the frame to hear of.
    requestFrameExtents(window);
    return std::nullopt;
}

} // namespace zirazez::desktop::x11
