// SPDX-License-Identifier: MIT
// The placement by the outer rectangle on Windows (desktop/Placement.h). Windows draws a
// window's frame from its styles, and gives its widths as soon as the native window exists,
// before it is shown: the window is placed for its real frame at once. What only a shown window
// tells is the part of the frame that is invisible (the borders that the desktop window manager
// keeps for resizing, outside the frame it draws): once the window is exposed, its visible
// outer rectangle is read again and the window placed again where that moved it, unless it has
// been moved or resized meanwhile.
//
// Under Wine the frame is what Wine's window rectangle says. Where Wine draws the frames itself
// (its X11 driver's Decorated=N, as scripts/windows.sh sets it), that is the frame on the
// screen; where an X11 window manager draws them, Wine's rectangle keeps a caption's height
// and the manager's frame differs from it by a few pixels, which a Windows program cannot see.
#include "desktop/Placement.h"

#include "desktop/FramePlacementBase.h"
#include "desktop/WindowHome.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

#include <dwmapi.h>
#include <windows.h>

namespace zirazez::desktop {

namespace {

// How long a window is watched for its frame once placed, and how often it is placed at most.
constexpr int WatchMilliseconds = 2000;
constexpr int MaxPlacings = 4;
// How often a shown window's frame is looked at while it is watched, and how long it must stay
// the same for the window to count as placed.
constexpr int LookMilliseconds = 50;
constexpr qint64 SteadyMilliseconds = 150;

// A frame's widths from the outer and the client rectangle, in the window's own pixels.
QMargins widths(const RECT& outer, const RECT& client, qreal ratio)
{
    const auto pixels = [ratio](LONG device) {
        return std::max(0, int(std::lround(qreal(device) / ratio)));
    };
    return {pixels(client.left - outer.left), pixels(client.top - outer.top),
            pixels(outer.right - client.right), pixels(outer.bottom - client.bottom)};
}

// The window's outer and client rectangles as Windows has them now, both in screen
// coordinates of device pixels; false where it has none.
bool windowRects(HWND hwnd, RECT& outer, RECT& client)
{
    if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client))
        return false;
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return true;
}

} // namespace

// The frame out to the edge, once the native window exists. The frame window is the window's
// rectangle as Windows has it, which holds the invisible borders where the desktop window
// manager keeps them (Windows 10 and later, for resizing). The visible frame is the one that
// manager draws, which it tells once the window is shown; before, where it composes the
// screen, the frame as Qt reckons it without the invisible borders; and where nothing
// composes the screen (Wine), the whole frame, all of which is drawn.
std::optional<QMargins> knownFrame(const QWidget& window, FrameEdge edge)
{
    if (!window.testAttribute(Qt::WA_WState_Created) || window.windowHandle() == nullptr)
        return std::nullopt;
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT outer;
    RECT client;
    if (!windowRects(hwnd, outer, client))
        return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    if (edge == FrameEdge::FrameWindow)
        return widths(outer, client, ratio);
    RECT drawn;
    if (IsWindowVisible(hwnd) &&
        SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &drawn, sizeof drawn)) &&
        drawn.right > drawn.left)
        return widths(drawn, client, ratio);
    BOOL composed = FALSE;
    if (SUCCEEDED(DwmIsCompositionEnabled(&composed)) && composed) {
        const QMargins reckoned = window.windowHandle()->frameMargins();
        return QMargins(std::max(0, reckoned.left()), std::max(0, reckoned.top()),
                        std::max(0, reckoned.right()), std::max(0, reckoned.bottom()));
    }
    return widths(outer, client, ratio);
}

// Puts the native window's client area at the rectangle, in the window's own pixels, by the
// frame Windows has for it now. Qt places a window by the frame it has reckoned from the
// window's styles, which Wine's frames may differ from by a few pixels.
void setClientRect(const QWidget& window, const QRect& client)
{
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT outer;
    RECT inner;
    if (!windowRects(hwnd, outer, inner))
        return;
    const qreal ratio = window.devicePixelRatioF();
    const auto device = [ratio](int pixels) { return int(std::lround(pixels * ratio)); };
    const RECT wanted{device(client.left()), device(client.top()),
                      device(client.left()) + device(client.width()),
                      device(client.top()) + device(client.height())};
    if (wanted.left == inner.left && wanted.top == inner.top && wanted.right == inner.right &&
        wanted.bottom == inner.bottom)
        return;
    SetWindowPos(
        hwnd, nullptr, wanted.left - (inner.left - outer.left),
        wanted.top - (inner.top - outer.top),
        (wanted.right - wanted.left) + (inner.left - outer.left) + (outer.right - inner.right),
        (wanted.bottom - wanted.top) + (inner.top - outer.top) + (outer.bottom - inner.bottom),
        SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

// Places a window for its frame, and once more when it is first exposed, should its visible
// frame differ from the one it was placed for. The window's state owns it; once the watch has
// ended it watches nothing more, and it stays until the window is placed anew or is gone.
class FramePlacement : public FramePlacementBase
{
public:
    FramePlacement(QWidget& window, OuterPlacement outer, FrameEdge edge)
        : FramePlacementBase(window, std::move(outer), edge)
    {
        m_end.setSingleShot(true);
        m_end.setInterval(WatchMilliseconds);
        connect(&m_end, &QTimer::timeout, this, &FramePlacement::endWatch);
        // Windows may change the frame of a shown window without moving its client area, which
        // Qt reports no event for (Wine, as it draws a window's frame the first time).
        m_look.setInterval(LookMilliseconds);
        connect(&m_look, &QTimer::timeout, this, &FramePlacement::checkNow);
    }

    void start(const QMargins& frame)
    {
        m_frame = frame;
        place();
        // The native window, created by now, delivers its exposure to the widget's window.
        watchHandle();
        m_end.start();
    }

protected:
    // Moved or resized by anyone but the placement, the window is theirs to place. Where
    // Windows changes the frame of a window that stands where it was put (Wine, as it shows the
    // window), it keeps the outer rectangle and moves the client area instead: that is no move.
    void moved(const QEvent&) override
    {
        if (m_placing || m_moved || m_window.geometry() == m_asked)
            return;
        const std::optional<QMargins> frame = knownFrame(m_window, m_edge);
        if (frame && m_window.geometry().marginsAdded(*frame) == m_outerAsked)
            return;
        qCDebug(placementLog) << m_window.objectName() << "moved to" << m_window.geometry()
                              << "frame" << frame.value_or(QMargins());
        m_moved = true;
    }

    // Once the window is shown, it is placed again for its frame as it now stands, should that
    // differ from the frame it was placed for, until someone moves it or the frame has stayed
    // the same for a while (or the watch ends).
    void check() override
    {
        if (m_moved) {
            endWatch();
            return;
        }
        const QWindow* handle = m_window.windowHandle();
        if (handle == nullptr || !handle->isExposed())
            return;
        if (!m_look.isActive())
            m_look.start();
        const std::optional<QMargins> frame = knownFrame(m_window, m_edge);
        qCDebug(placementLog) << m_window.objectName() << "exposed at" << m_window.geometry()
                              << "frame" << frame.value_or(QMargins());
        if (frame && *frame != m_frame && m_placings < MaxPlacings) {
            m_frame = *frame;
            place();
            m_steady.invalidate();
            return;
        }
        if (!m_steady.isValid())
            m_steady.start();
        else if (m_steady.elapsed() >= SteadyMilliseconds)
            endWatch();
    }

private:
    void place()
    {
        const OuterPlace place = m_outer(m_frame);
        const QRect client = place.outer.marginsRemoved(m_frame);
        const QSize largest =
            place.largestClient.isEmpty() ? m_window.maximumSize() : place.largestClient;
        m_asked = QRect(client.topLeft(),
                        client.size().boundedTo(largest).expandedTo(m_window.minimumSize()));
        m_outerAsked = m_asked.marginsAdded(m_frame);
        ++m_placings;
        qCDebug(placementLog) << m_window.objectName() << "frame" << m_frame << "outer"
                              << place.outer << "client" << client;
        m_placing = true;
        if (!place.largestClient.isEmpty())
            m_window.setMaximumSize(place.largestClient.expandedTo(m_window.size()));
        if (m_window.testAttribute(Qt::WA_WState_Created)) {
            m_window.setGeometry(client);
            setClientRect(m_window, m_asked);
        } else {
            m_window.resize(client.size());
            m_window.move(place.outer.topLeft());
        }
        if (!place.largestClient.isEmpty())
            m_window.setMaximumSize(place.largestClient);
        m_placing = false;
    }

    QMargins m_frame;
    QRect m_outerAsked;
    int m_placings = 0;
    QElapsedTimer m_steady;
    bool m_placing = false;
    bool m_moved = false;
};

void placeOuter(WindowState& state, OuterPlacement outer, const QMargins& guess, FrameEdge edge)
{
    QWidget& window = state.window();
    state.home().placement.reset();
    // The native window is made now, if it is not yet, so that its frame is known.
    window.winId();
    auto* placement = new FramePlacement(window, std::move(outer), edge);
    state.home().placement.reset(placement);
    placement->start(knownFrame(window, edge).value_or(guess));
}

void askForFrame(QWidget& window)
{
    // Qt knows the frame once the native window exists, which it makes here.
    window.winId();
}

} // namespace zirazez::desktop
