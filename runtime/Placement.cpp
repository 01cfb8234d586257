// SPDX-License-Identifier: MIT
#include "runtime/Placement.h"

#include "runtime/X11.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace zirazez::runtime {

namespace {

// The name of the helper object that keeps a window placed until its frame is known.
constexpr char PlacementName[] = "zirazezFramePlacement";

QSize frameSize(const QMargins& frame)
{
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

// How long a window is watched for its frame at most: a window manager that neither reparents
// the window nor announces its frame never reports one.
constexpr int WatchMilliseconds = 5000;
// How often the frame is looked for while the window is watched, in milliseconds: the window
// manager may frame the window, or report its frame, without any event reaching the window.
constexpr int LookMilliseconds = 15;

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

bool near(const QPoint& one, const QPoint& other)
{
    return (one - other).manhattanLength() <= 2;
}

bool nearSize(const QSize& one, const QSize& other)
{
    return std::abs(one.width() - other.width()) <= 1 &&
           std::abs(one.height() - other.height()) <= 1;
}

// Where the window's client area stands, in the window's own pixels: as the X server has it
// where it can be asked (Qt takes a place asked for to be the one granted), else as Qt has it.
QRect clientArea(const QWidget& window)
{
    const QRect client = x11::clientRect(x11::window(window));
    if (client.isNull())
        return window.geometry();
    const qreal ratio = window.devicePixelRatioF();
    return {qRound(client.left() / ratio), qRound(client.top() / ratio),
            qRound(client.width() / ratio), qRound(client.height() / ratio)};
}

// Places a window for the frame it is taken to have, and again for its real frame once the
// window manager has reported it, should the two differ: a window manager that does not
// announce frames beforehand, or announces them wrongly, or whose frame window is larger than
// the frame it announces. The window is watched until it stands where its real frame puts it,
// or until it has been moved away from the places it was given, by the user or the window
// manager, after which it is left alone.
class FramePlacement : public QObject
{
public:
    FramePlacement(QWidget& window, OuterPlacement outer, FrameEdge edge)
        : QObject(&window), m_window(window), m_outer(std::move(outer)), m_edge(edge)
    {
        setObjectName(QLatin1String(PlacementName));
        m_window.installEventFilter(this);
        if (QWindow* handle = m_window.windowHandle())
            handle->installEventFilter(this);
        m_look.setInterval(LookMilliseconds);
        connect(&m_look, &QTimer::timeout, this, &FramePlacement::check);
        m_look.start();
        m_watched.start();
    }

    void apply(const QMargins& frame)
    {
        const QScopedValueRollback applying(m_applying, true);
        m_frame = frame;
        const QRect outer = m_outer(frame);
        m_outerRect = outer;
        const QSize client = (outer.size() - frameSize(frame)).expandedTo(QSize(1, 1));
        // The place and size asked for before, which the window manager may still report: a
        // request asked again keeps the one before it.
        const QPoint position = outer.topLeft() + QPoint(frame.left(), frame.top());
        if (position != m_clientPosition)
            m_earlierPosition = m_clientPosition;
        if (client != m_clientSize)
            m_earlierSize = m_clientSize;
        m_steadySince = -1;
        m_askedAt = m_watched.isValid() ? m_watched.elapsed() : 0;
        m_clientPosition = position;
        m_clientSize = client;
        // The client area is placed, not the frame: Qt reads a frame position by the frame
        // it knows, which is none before the window manager has framed the window.
        if (m_window.testAttribute(Qt::WA_WState_Created)) {
            m_window.setGeometry(QRect(m_clientPosition, client));
        } else {
            m_window.resize(client);
            m_window.move(outer.topLeft());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Asked for within the program, not reported by the window system: the window is
            // the asker's to place from now on.
            if (watched == &m_window && !event->spontaneous() && !m_applying)
                m_askedElsewhere = true;
            [[fallthrough]];
        case QEvent::Expose:
            // Checked once the event has been handled, when the widget's geometry follows.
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
        if (m_watched.elapsed() > WatchMilliseconds || m_askedElsewhere) {
            finish();
            return;
        }
        if (handle == nullptr || !handle->isExposed())
            return;
        const QRect area = clientArea(m_window);
        const bool placed = near(area.topLeft(), m_clientPosition) && sameSize(m_window);
        m_seenPlaced = m_seenPlaced || placed;
        // Moved or resized by someone else, the user, the program or the window system: left
        // where it is. The widget and its native window have the place that was asked for
        // last, or the one the window system reported last; the native window also one asked
        // of it directly.
        const auto ours = [this](const QRect& asked) {
            return (near(asked.topLeft(), m_clientPosition) ||
                    near(asked.topLeft(), m_earlierPosition)) &&
                   (nearSize(asked.size(), m_clientSize) || nearSize(asked.size(), m_earlierSize));
        };
        const QRect asked = m_window.geometry();
        if (m_seenPlaced && (!ours(asked) || !ours(handle->geometry()))) {
            finish();
            return;
        }
        // Where or as large as the window was put before: the request to place it has not
        // been carried out, or not yet.
        const bool passedOver =
            !placed &&
            (near(area.topLeft(), m_clientPosition) || near(area.topLeft(), m_earlierPosition)) &&
            (nearSize(area.size(), m_clientSize) || nearSize(area.size(), m_earlierSize));
        if (!m_seenPlaced) {
            // Until the window manager has once put the window where it was asked to, another
            // place or size it reports may be where it framed the window before carrying out
            // the request (openbox reports its own first place, fluxbox the size the window
            // was made at), not a move by someone else: the window is watched on, and placed
            // for its frame once it stands where it was put. A window manager may also frame
            // the window by the place and size it had before the request and drop the request
            // (mutter does when the request reaches it as it takes the window on): once the
            // window has stood still elsewhere for a moment with its frame known, it is asked
            // again, a few times at most. One that never gets there, moved or resized through
            // its native window or kept elsewhere by the window manager, is left alone when
            // the watch ends.
            if (area != m_standingArea) {
                m_standingArea = area;
                m_standingSince = m_watched.elapsed();
            } else if (m_retries < MaxRetries &&
                       m_watched.elapsed() - std::max(m_standingSince, m_askedAt) >=
                           RetryMilliseconds) {
                if (const std::optional<QMargins> frame = knownFrame(m_window, m_edge)) {
                    ++m_retries;
                    apply(*frame);
                }
            }
            return;
        }
        const std::optional<QMargins> frame = knownFrame(m_window, m_edge);
        if (!placed && !passedOver) {
            // Moved away from its place by someone else: left where it is.
            finish();
        } else if (!frame) {
            // No frame yet is no news: the window manager may not have framed the window.
            if (m_watched.elapsed() > WatchMilliseconds)
                finish();
        } else if (!placed) {
            // The window manager passed over the request, or carried out an earlier one after
            // it (fluxbox does either, while it adds the handle that resizes a window of no
            // fixed size): asked again, after a moment, for the frame it was asked for. The
            // frame read meanwhile may be half made, its frame window already resized for a
            // client area that is not yet.
            // A window of fixed size is not asked again, only waited for.
            const bool fixed = m_window.minimumSize() == m_window.maximumSize();
            if (m_retries >= MaxRetries)
                finish();
            else if (!fixed && m_watched.elapsed() - m_askedAt >= RetryMilliseconds) {
                ++m_retries;
                apply(m_frame);
            }
        } else if (*frame != m_frame || m_outer(*frame) != m_outerRect) {
            // The frame is known, or has changed (fluxbox adds the handle of a window that
            // can be resized once it has framed it), or what the place depends on has moved
            // meanwhile (an owner window placed again for its own frame): placed again.
            apply(*frame);
        } else {
            // A window manager may still change the frame once it has reported one (fluxbox
            // adds the handle of a window that can be resized): the window is watched until
            // both have stayed the same for a moment.
            if (m_steadySince < 0)
                m_steadySince = m_watched.elapsed();
            else if (m_watched.elapsed() - m_steadySince >= SteadyMilliseconds)
                finish();
        }
    }

    // The client area has, in the X server's pixels, the size it was asked to have, to within
    // less than one of the window's own pixels: at a scaling of 2, a window manager that keeps
    // a window one pixel of its own taller than asked leaves its frame outside the screen.
    bool sameSize(const QWidget& window) const
    {
        const QRect client = x11::clientRect(x11::window(window));
        if (client.isNull())
            return nearSize(window.geometry().size(), m_clientSize);
        const qreal ratio = window.devicePixelRatioF();
        return std::abs(client.width() - m_clientSize.width() * ratio) < ratio &&
               std::abs(client.height() - m_clientSize.height() * ratio) < ratio;
    }

    void finish()
    {
        m_done = true;
        m_look.stop();
        deleteLater();
    }

    static constexpr qint64 SteadyMilliseconds = 150;
    static constexpr int MaxRetries = 5;
    static constexpr qint64 RetryMilliseconds = 30;

    QWidget& m_window;
    OuterPlacement m_outer;
    FrameEdge m_edge;
    QMargins m_frame;
    QRect m_outerRect;
    QPoint m_clientPosition;
    QPoint m_earlierPosition;
    QSize m_earlierSize;
    QSize m_clientSize;
    QTimer m_look;
    QElapsedTimer m_watched;
    qint64 m_steadySince = -1;
    qint64 m_askedAt = 0;
    // Where the window stood when last looked at before it was first placed, and since when.
    QRect m_standingArea;
    qint64 m_standingSince = 0;
    int m_retries = 0;
    bool m_checkPending = false;
    bool m_seenPlaced = false;
    bool m_applying = false;
    bool m_askedElsewhere = false;
    bool m_done = false;
};

} // namespace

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

void placeOuter(QWidget& window, OuterPlacement outer, const QMargins& guess, FrameEdge edge)
{
    const QList<QObject*> earlier =
        window.findChildren<QObject*>(QLatin1String(PlacementName), Qt::FindDirectChildrenOnly);
    qDeleteAll(earlier);

    // The frame as it is known, else as the window manager announces it when asked, else
    // the guess.
    std::optional<QMargins> frame = knownFrame(window, edge);
    if (!frame) {
        const QMargins announced = x11::announcedFrame(window);
        if (!announced.isNull())
            frame = announced;
    }
    auto* placement = new FramePlacement(window, std::move(outer), edge);
    placement->apply(frame.value_or(guess));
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
    const QMargins ownerFrame = frameMargins(owner);
    // The owner's place is read again when the window's frame becomes known; by then the owner
    // may be gone, and the window keeps its place.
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
        ownerFrame);
}

QRect centredOn(const QSize& outer, const QRect& area)
{
    QRect rect(QPoint(0, 0), outer);
    rect.moveCenter(area.center());
    return rect;
}

QRect keptInside(const QRect& rect, const QRect& area)
{
    const QSize size = rect.size().boundedTo(area.size());
    const int left = std::clamp(rect.left(), area.left(), area.right() + 1 - size.width());
    const int top = std::clamp(rect.top(), area.top(), area.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

QRect besideOwner(const QSize& outer, const QRect& owner, const QRect& area, const QRect& keepClear)
{
    const int right = owner.right() + 1;
    if (right + outer.width() <= area.right() + 1)
        return keptInside(QRect(QPoint(right, owner.top()), outer), area);
    const int left = owner.left() - outer.width();
    if (left >= area.left())
        return keptInside(QRect(QPoint(left, owner.top()), outer), area);

    // No room for the whole window on either side: a narrower window beside the owner, on the
    // wider side, where that leaves it a third of its width; else a lower one below the part
    // of the owner that must stay clear; else the larger of these.
    const int height = std::min(outer.height(), area.height());
    const int top = std::clamp(owner.top(), area.top(), area.bottom() + 1 - height);
    const int rightRoom = area.right() - owner.right();
    const int leftRoom = owner.left() - area.left();
    const QRect onTheRight(right, top, std::min(outer.width(), rightRoom), height);
    const QRect onTheLeft(owner.left() - std::min(outer.width(), leftRoom), top,
                          std::min(outer.width(), leftRoom), height);
    const QRect side = rightRoom >= leftRoom ? onTheRight : onTheLeft;
    if (side.width() * 3 >= outer.width())
        return side;

    const QRect clear = keepClear.isEmpty() ? owner : keepClear;
    const int belowTop = std::max(clear.bottom() + 1, area.top());
    QRect below = centredOn(outer, owner);
    below.setTop(belowTop);
    below.setHeight(std::min(outer.height(), area.bottom() + 1 - belowTop));
    below = keptInside(below, area);
    if (below.height() * 3 >= outer.height())
        return below;

    const auto size = [](const QRect& rect) {
        return rect.isEmpty() ? 0LL : qint64(rect.width()) * rect.height();
    };
    const QRect best = size(below) > size(side) ? below : side;
    return size(best) > 0 ? best : keptInside(centredOn(outer, owner), area);
}

} // namespace zirazez::runtime
