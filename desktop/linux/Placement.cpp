// SPDX-License-Identifier: MIT
#include "desktop/Placement.h"

#include "desktop/FramePlacementBase.h"
#include "desktop/WindowHome.h"
#include "desktop/linux/PlacementDecision.h"
#include "desktop/linux/X11.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace zirazez::desktop {

// The frame out to the edge that the window manager has reported for the window, if it has:
// once the window is reparented, its frame window, or the visible part of it; before, the
// frame widths it announces. Where the X server cannot be asked, the frame Qt reports once the
// window is shown, when it is a frame at all: asked before the window is framed, Qt may answer
// with negative widths.
std::optional<QMargins> knownFrame(const QWidget& window, FrameEdge edge)
{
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

namespace {

// The frame as knownFrame has it, read through the frame watch of a window being placed, which
// keeps what the X server has told of the frame.
std::optional<QMargins> watchedFrame(const QWidget& window, FrameEdge edge, x11::FrameWatch& watch)
{
    if (x11::available())
        return edge == FrameEdge::Visible ? watch.visibleFrame() : watch.reportedFrame();
    return knownFrame(window, edge);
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
class FramePlacement : public FramePlacementBase
{
public:
    FramePlacement(QWidget& window, OuterPlacement outer, FrameEdge edge, std::uint64_t roundTrips)
        : FramePlacementBase(window, std::move(outer), edge), m_roundTrips(roundTrips),
          m_decision({window.devicePixelRatioF(), window.minimumSize() == window.maximumSize()})
    {
        watchHandle();
        // What Qt delivers no event for: the frame window's own changes and the frame's
        // announcement.
        m_frameWatch.emplace(window, [this] { checkSoon(); });
        m_look.setSingleShot(true);
        m_look.setTimerType(Qt::PreciseTimer);
        connect(&m_look, &QTimer::timeout, this, &FramePlacement::checkNow);
        m_end.setSingleShot(true);
        m_end.setInterval(int(PlacementDecision::WatchMilliseconds));
        connect(&m_end, &QTimer::timeout, this, &FramePlacement::checkNow);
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

protected:
    void moved(const QEvent& event) override
    {
        // Asked for within the program, not reported by the window system, and not where the
        // placement put it: the window is the asker's to place from now on.
        if (!event.spontaneous() && m_window.geometry() != m_asked)
            m_movedByProgram = true;
    }

    void check() override
    {
        PlacementSeen seen;
        seen.elapsed = m_watched.elapsed();
        seen.movedByProgram = m_movedByProgram;
        const QWindow* handle = m_window.windowHandle();
        seen.exposed = handle != nullptr && handle->isExposed();
        if (seen.exposed) {
            seen.server = m_frameWatch->clientRect();
            seen.widget = m_window.geometry();
            seen.native = handle->geometry();
            seen.frame = watchedFrame(m_window, m_edge, *m_frameWatch);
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

private:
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
        endWatch();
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

    // The X server's replies waited for before the placement began.
    std::uint64_t m_roundTrips;
    PlacementDecision m_decision;
    QElapsedTimer m_watched;
    // The largest client area the outer placement allows for the frame last known; none, empty,
    // where it sets no bound.
    QSize m_largestClient;
    // While the watch lasts.
    std::optional<x11::FrameWatch> m_frameWatch;
    bool m_movedByProgram = false;
};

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
    auto* placement = new FramePlacement(window, std::move(outer), edge, roundTrips);
    state.home().placement.reset(placement);
    placement->start(frame.value_or(guess));
}

void askForFrame(QWidget& window)
{
    if (!x11::available())
        return;
    window.setFixedSize(window.size());
    x11::requestFrameExtents(window);
}

} // namespace zirazez::desktop
