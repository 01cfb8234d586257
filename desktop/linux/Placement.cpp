// SPDX-License-Identifier: MIT
#include "desktop/Placement.h"

#include "desktop/WindowHome.h"
#include "desktop/linux/PlacementDecision.h"
#include "desktop/linux/X11.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace zirazez::desktop {

namespace {

// What the placement sees and does, one line for each step, for recording how a window manager
// frames a new window: QT_LOGGING_RULES=zirazez.placement.debug=true.
Q_LOGGING_CATEGORY(placementLog, "zirazez.placement", QtWarningMsg)

// The frame out to the edge that the window manager has reported for the window, if it has:
// once the window is reparented, its frame window, or the visible part of it; before, the
// frame widths it announces. Where the X server cannot be asked, the frame Qt reports once the
// window is shown, when it is a frame at all: asked before the window is framed, Qt may answer
// with negative widths.
std::optional<QMargins> knownFrame(const QWidget& window, FrameEdge edge,
                                   x11::FrameWatch* watch = nullptr)
{
    if (x11::available() && watch != nullptr)
        return edge == FrameEdge::Visible ? watch->visibleFrame() : watch->reportedFrame();
    if (x11::available())
        return edge == FrameEdge::Visible ? x11::visibleFrame(window) : x11::reportedFrame(window);
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || !handle->isExposed())
        return std::nullopt;
    const QMargins frame = handle->frameMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return std::nullopt;
    return frame;
}

} // namespace

// Places a window for the frame it is taken to have, and again for its real frame once the
// window manager has reported it (PlacementDecision decides when). It gathers what the window
// system reports each time it reports something about the window, its frame or the frame's
// announcement, and carries out the decision's answer. Where the decision waits for time to
// pass rather than for a report (a window that must stay the same for a moment, a request
// asked again after a moment), a timer looks again then; the watch as a whole ends after
// PlacementDecision::WatchMilliseconds at most. The window's state owns it; once the watch has
// ended it watches nothing more, and it stays until the window is placed anew or is gone.
class FramePlacement : public QObject
{
public:
    FramePlacement(QWidget& window, OuterPlacement outer, FrameEdge edge, std::uint64_t roundTrips)
        : m_window(window), m_handle(window.windowHandle()), m_outer(std::move(outer)),
          m_edge(edge), m_roundTrips(roundTrips),
          m_decision({window.devicePixelRatioF(), window.minimumSize() == window.maximumSize()})
    {
        // What Qt delivers no event for: the frame window's own changes and the frame's
        // announcement.
        m_frameWatch.emplace(window, [this] { checkSoon(); });
        m_window.installEventFilter(this);
        if (m_handle != nullptr)
            m_handle->installEventFilter(this);
        m_look.setSingleShot(true);
        m_look.setTimerType(Qt::PreciseTimer);
        connect(&m_look, &QTimer::timeout, this, &FramePlacement::check);
        m_end.setSingleShot(true);
        m_end.setInterval(int(PlacementDecision::WatchMilliseconds));
        connect(&m_end, &QTimer::timeout, this, &FramePlacement::check);
        m_end.start();
        m_watched.start();
    }

    void start(const QMargins& frame)
    {
        const OuterPlace place = m_outer(frame);
        m_largestClient = place.largestClient;
        const PlacementStep step = m_decision.start(frame, place.outer);
        qCDebug(placementLog).noquote()
            << m_window.objectName() << "start ratio" << m_window.devicePixelRatioF() << "fixed"
            << (m_window.minimumSize() == m_window.maximumSize()) << "->" << described(step);
        carryOut(step);
    }

    // The watch has ended: the window is placed or left alone.
    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Asked for within the program, not reported by the window system, and not where
            // the placement put it: the window is the asker's to place from now on.
            if (watched == &m_window && !event->spontaneous() && m_window.geometry() != m_asked)
                m_movedByProgram = true;
            [[fallthrough]];
        case QEvent::Expose:
            checkSoon();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Checked once the report has been handled, when the widget's geometry follows it.
    void checkSoon()
    {
        if (!m_checkPending && !m_done) {
            m_checkPending = true;
            QMetaObject::invokeMethod(this, &FramePlacement::check, Qt::QueuedConnection);
        }
    }

    void check()
    {
        m_checkPending = false;
        if (m_done)
            return;
        PlacementSeen seen;
        seen.elapsed = m_watched.elapsed();
        seen.movedByProgram = m_movedByProgram;
        const QWindow* handle = m_window.windowHandle();
        seen.exposed = handle != nullptr && handle->isExposed();
        if (seen.exposed) {
            seen.server = m_frameWatch->clientRect();
            seen.widget = m_window.geometry();
            seen.native = handle->geometry();
            seen.frame = knownFrame(m_window, m_edge, &*m_frameWatch);
            if (seen.frame) {
                const OuterPlace place = m_outer(*seen.frame);
                seen.outer = place.outer;
                m_largestClient = place.largestClient;
            }
        }
        const PlacementStep step = m_decision.next(seen);
        qCDebug(placementLog).noquote()
            << m_window.objectName() << "seen" << described(seen) << "->" << described(step);
        carryOut(step);
    }

    void carryOut(const PlacementStep& step)
    {
        switch (step.kind) {
        case PlacementStep::Kind::Wait:
            if (step.lookAt >= 0)
                m_look.start(int(std::max<qint64>(0, step.lookAt - m_watched.elapsed())));
            break;
        case PlacementStep::Kind::Ask:
            ask(step);
            break;
        case PlacementStep::Kind::Finish:
        case PlacementStep::Kind::GiveUp:
            qCDebug(placementLog).noquote()
                << m_window.objectName() << "round trips" << x11::roundTrips() - m_roundTrips;
            end();
            break;
        }
    }

    // The watch ends: nothing of the window or the X server is watched any more.
    void end()
    {
        m_done = true;
        m_look.stop();
        m_end.stop();
        m_window.removeEventFilter(this);
        if (m_handle != nullptr)
            m_handle->removeEventFilter(this);
        m_frameWatch.reset();
    }

    void ask(const PlacementStep& step)
    {
        m_look.stop();
        m_frameWatch->forgetGeometry();
        // Where Qt puts the client area for the request, within the window's bounds: the
        // window's own moves and resizes there are the placement's.
        const QSize largest = m_largestClient.isEmpty() ? m_window.maximumSize() : m_largestClient;
        m_asked = QRect(step.client.topLeft(),
                        step.client.size().boundedTo(largest).expandedTo(m_window.minimumSize()));
        // The bound on the client's size is widened as far as the window's present size first,
        // so that it resizes nothing before the request does, and set in full once the window
        // has the size asked for, which lies within it.
        if (!m_largestClient.isEmpty())
            m_window.setMaximumSize(m_largestClient.expandedTo(m_window.size()));
        // The client area is placed, not the frame: Qt reads a frame position by the frame
        // it knows, which is none before the window manager has framed the window.
        if (m_window.testAttribute(Qt::WA_WState_Created)) {
            m_window.setGeometry(step.client);
            // Qt sends the window system only what the widget's geometry changes by. The widget
            // may already hold a size that its native window never got (fluxbox reports a new
            // place of the window with the size it had, and the widget keeps the size asked
            // for): then only the move, or nothing, would reach the window manager, and the
            // request would never be carried out. The native window is asked for the whole
            // client area then.
            QWindow* handle = m_window.windowHandle();
            if (handle != nullptr && handle->geometry() != m_window.geometry())
                handle->setGeometry(m_window.geometry());
        } else {
            m_window.resize(step.client.size());
            m_window.move(step.outer.topLeft());
        }
        if (!m_largestClient.isEmpty())
            m_window.setMaximumSize(m_largestClient);
    }

    QWidget& m_window;
    QPointer<QWindow> m_handle;
    OuterPlacement m_outer;
    FrameEdge m_edge;
    // The X server's replies waited for before the placement began.
    std::uint64_t m_roundTrips;
    PlacementDecision m_decision;
    QTimer m_look;
    QTimer m_end;
    QElapsedTimer m_watched;
    // The largest client area the outer placement allows for the frame last known; none, empty,
    // where it sets no bound.
    QSize m_largestClient;
    // The client area the placement asked for last, as Qt bounds it.
    QRect m_asked;
    // While the watch lasts.
    std::optional<x11::FrameWatch> m_frameWatch;
    bool m_checkPending = false;
    bool m_movedByProgram = false;
    bool m_done = false;
};

void WindowState::Home::Destroy::operator()(FramePlacement* placement) const
{
    delete placement;
}

QMargins frameMargins(const QWidget& window, FrameEdge edge)
{
    return knownFrame(window, edge).value_or(QMargins());
}

QRect outerGeometry(const QWidget& window, FrameEdge edge)
{
    // The client area as the program last placed it or the window system last reported it,
    // whichever came later, and the frame as the window manager reported it.
    return window.geometry().marginsAdded(frameMargins(window, edge));
}

void placeOuter(WindowState& state, OuterPlacement outer, const QMargins& guess, FrameEdge edge)
{
    QWidget& window = state.window();
    state.home().placement.reset();
    const std::uint64_t roundTrips = x11::roundTrips();

    // The frame as it is known, else as the window manager announces it when asked, else
    // the guess.
    std::optional<QMargins> frame = knownFrame(window, edge);
    if (!frame) {
        const std::optional<QMargins> announced = x11::announcedFrame(window);
        if (announced && !announced->isNull())
            frame = announced;
    }
    auto& placement = state.home().placement;
    placement.reset(new FramePlacement(window, std::move(outer), edge, roundTrips));
    placement->start(frame.value_or(guess));
}

void askForFrame(QWidget& window)
{
    if (!x11::available())
        return;
    window.setFixedSize(window.size());
    x11::requestFrameExtents(window);
}

bool beingPlaced(const WindowState& state)
{
    const auto& placement = state.home().placement;
    return placement != nullptr && !placement->done();
}

void centreOnScreen(WindowState& state)
{
    QWidget& window = state.window();
    placeOuter(state, [&window](const QMargins& frame) {
        const QSize outer = window.size() + frameSize(frame);
        const QScreen* screen = window.screen();
        return screen != nullptr ? centredOn(outer, screen->availableGeometry())
                                 : QRect(window.pos(), outer);
    });
}

void centreOnWindow(WindowState& state, const QWidget& owner)
{
    QWidget& window = state.window();
    const QMargins ownerFrame = frameMargins(owner);
    // The owner's place is read again when the window's frame becomes known; by then the owner
    // may be gone, and the window keeps its place.
    const QPointer<const QWidget> ownerWindow(&owner);
    placeOuter(
        state,
        [&window, ownerWindow](const QMargins& frame) {
            const QSize size = window.size() + frameSize(frame);
            if (ownerWindow == nullptr)
                return QRect(window.pos(), size);
            const QRect outer = centredOn(size, outerGeometry(*ownerWindow));
            const QScreen* screen = ownerWindow->screen();
            return screen != nullptr ? keptInside(outer, screen->availableGeometry()) : outer;
        },
        ownerFrame);
}

} // namespace zirazez::desktop
