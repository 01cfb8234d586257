// SPDX-License-Identifier: MIT
// The placement by the outer rectangle on Windows (desktop/Placement.h). Windows draws a
// window's frame from its styles, and Qt knows its widths as soon as the native window exists,
// before it is shown: the window is placed for its real frame at once. What only a shown window
// tells is the part of the frame that is invisible (the borders that the desktop window manager
// keeps for resizing, outside the frame it draws): once the window is exposed, its visible
// outer rectangle is read again and the window placed again where that moved it, unless it has
// been moved or resized meanwhile.
#include "desktop/Placement.h"

#include <QEvent>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

#include <dwmapi.h>
#include <windows.h>

namespace zirazez::desktop {

namespace {

// The name of the helper object that watches a window being placed.
constexpr char PlacementName[] = "zirazezFramePlacement";

// How long a shown window is watched for its visible frame at most.
constexpr int WatchMilliseconds = 2000;

// The borders of the frame that are not drawn, in the window's own pixels: the difference
// between the window's rectangle and the frame that the desktop window manager draws. None
// before the window is shown and where no desktop window manager composes the screen (Wine).
QMargins invisibleBorders(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || !handle->isExposed())
        return {};
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT whole;
    RECT drawn;
    if (!GetWindowRect(hwnd, &whole) ||
        FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &drawn, sizeof drawn)))
        return {};
    const qreal ratio = window.devicePixelRatioF();
    const auto pixels = [ratio](LONG device) {
        return std::max(0, int(std::lround(qreal(device) / ratio)));
    };
    return {pixels(drawn.left - whole.left), pixels(drawn.top - whole.top),
            pixels(whole.right - drawn.right), pixels(whole.bottom - drawn.bottom)};
}

// The frame out to the edge, once the native window exists; Qt reads it from the window's
// styles (AdjustWindowRectEx). A window without a frame has none.
std::optional<QMargins> knownFrame(const QWidget& window, FrameEdge edge)
{
    if (!window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr)
        return std::nullopt;
    QMargins frame = handle->frameMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return std::nullopt;
    if (edge == FrameEdge::Visible) {
        const QMargins hidden = invisibleBorders(window);
        frame = QMargins(std::max(0, frame.left() - hidden.left()),
                         std::max(0, frame.top() - hidden.top()),
                         std::max(0, frame.right() - hidden.right()),
                         std::max(0, frame.bottom() - hidden.bottom()));
    }
    return frame;
}

// Places a window for its frame, and once more when it is first exposed, should its visible
// frame differ from the one it was placed for.
class FramePlacement : public QObject
{
public:
    FramePlacement(QWidget& window, OuterPlacement outer, FrameEdge edge)
        : QObject(&window), m_window(window), m_outer(std::move(outer)), m_edge(edge)
    {
        setObjectName(QLatin1String(PlacementName));
        m_window.installEventFilter(this);
        m_end.setSingleShot(true);
        m_end.setInterval(WatchMilliseconds);
        connect(&m_end, &QTimer::timeout, this, &FramePlacement::finish);
    }

    void start(const QMargins& frame)
    {
        m_frame = frame;
        place();
        // The native window, created by now, delivers its exposure to the widget's window.
        if (QWindow* handle = m_window.windowHandle())
            handle->installEventFilter(this);
        m_end.start();
    }

    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Moved or resized by anyone but the placement: the window is theirs to place.
            if (watched == &m_window && m_window.geometry() != m_asked && !m_placing)
                m_moved = true;
            break;
        case QEvent::Expose:
            if (!m_checkPending) {
                m_checkPending = true;
                QMetaObject::invokeMethod(this, &FramePlacement::check, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        m_checkPending = false;
        if (m_done)
            return;
        const QWindow* handle = m_window.windowHandle();
        if (handle == nullptr || !handle->isExposed())
            return;
        if (!m_moved) {
            const std::optional<QMargins> frame = knownFrame(m_window, m_edge);
            if (frame && *frame != m_frame) {
                m_frame = *frame;
                place();
            }
        }
        finish();
    }

    void place()
    {
        const OuterPlace place = m_outer(m_frame);
        const QRect client = place.outer.marginsRemoved(m_frame);
        const QSize largest =
            place.largestClient.isEmpty() ? m_window.maximumSize() : place.largestClient;
        m_asked = QRect(client.topLeft(),
                        client.size().boundedTo(largest).expandedTo(m_window.minimumSize()));
        m_placing = true;
        if (!place.largestClient.isEmpty())
            m_window.setMaximumSize(place.largestClient.expandedTo(m_window.size()));
        if (m_window.testAttribute(Qt::WA_WState_Created)) {
            m_window.setGeometry(client);
        } else {
            m_window.resize(client.size());
            m_window.move(place.outer.topLeft());
        }
        if (!place.largestClient.isEmpty())
            m_window.setMaximumSize(place.largestClient);
        m_placing = false;
    }

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        m_end.stop();
        deleteLater();
    }

    QWidget& m_window;
    OuterPlacement m_outer;
    FrameEdge m_edge;
    QMargins m_frame;
    QRect m_asked;
    QTimer m_end;
    bool m_placing = false;
    bool m_moved = false;
    bool m_checkPending = false;
    bool m_done = false;
};

} // namespace

QMargins frameMargins(const QWidget& window, FrameEdge edge)
{
    return knownFrame(window, edge).value_or(QMargins());
}

QRect outerGeometry(const QWidget& window, FrameEdge edge)
{
    return window.geometry().marginsAdded(frameMargins(window, edge));
}

void placeOuter(QWidget& window, OuterPlacement outer, const QMargins& guess, FrameEdge edge)
{
    const QList<QObject*> earlier =
        window.findChildren<QObject*>(QLatin1String(PlacementName), Qt::FindDirectChildrenOnly);
    qDeleteAll(earlier);
    // The native window is made now, if it is not yet, so that its frame is known.
    window.winId();
    auto* placement = new FramePlacement(window, std::move(outer), edge);
    placement->start(knownFrame(window, edge).value_or(guess));
}

void askForFrame(QWidget& window)
{
    // Qt knows the frame once the native window exists, which it makes here.
    window.winId();
}

bool beingPlaced(const QWidget& window)
{
    const QList<QObject*> watches =
        window.findChildren<QObject*>(QLatin1String(PlacementName), Qt::FindDirectChildrenOnly);
    return std::any_of(watches.begin(), watches.end(), [](const QObject* watch) {
        const auto* placement = dynamic_cast<const FramePlacement*>(watch);
        return placement != nullptr && !placement->done();
    });
}

void centreOnScreen(QWidget& window)
{
    placeOuter(window, [&window](const QMargins& frame) {
        const QSize outer = window.size() + frameSize(frame);
        const QScreen* screen = window.screen();
        return screen != nullptr ? centredOn(outer, screen->availableGeometry())
                                 : QRect(window.pos(), outer);
    });
}

void centreOnWindow(QWidget& window, const QWidget& owner)
{
    const QPointer<const QWidget> ownerWindow(&owner);
    placeOuter(
        window,
        [&window, ownerWindow](const QMargins& frame) {
            const QSize size = window.size() + frameSize(frame);
            if (ownerWindow == nullptr)
                return QRect(window.pos(), size);
            const QRect outer = centredOn(size, outerGeometry(*ownerWindow));
            const QScreen* screen = ownerWindow->screen();
            return screen != nullptr ? keptInside(outer, screen->availableGeometry()) : outer;
        },
        frameMargins(owner));
}

} // namespace zirazez::desktop
