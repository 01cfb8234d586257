// SPDX-License-Identifier: MIT
#include "desktop/Placement.h"

#include "desktop/linux/PlacementDecision.h"
#include "desktop/linux/X11.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace zirazez::runtime {

namespace {

// The name of the helper object that keeps a window placed until its frame is known.
constexpr char PlacementName[] = "zirazezFramePlacement";

// What the placement sees and does, one line for each step, for recording how a window manager
// frames a new window: QT_LOGGING_RULES=zirazez.placement.debug=true.
Q_LOGGING_CATEGORY(placementLog, "zirazez.placement", QtWarningMsg)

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

// Places a window for the frame it is taken to have, and again for its real frame once the
// window manager has reported it (PlacementDecision decides when). It gathers what the window
// system reports each time it reports something about the window, its frame or the frame's
// announcement, and carries out the decision's answer. Where the decision waits for time to
// pass rather than for a report (a window that must stay the same for a moment, a request
// asked again after a moment), a timer looks again then; the watch as a whole ends after
// PlacementDecision::WatchMilliseconds at most.
class FramePlacement : public QObject
{
public:
    FramePlacement(QWidget& window, OuterPlacement outer, FrameEdge edge)
        : QObject(&window), m_window(window), m_outer(std::move(outer)), m_edge(edge),
          m_decision({window.devicePixelRatioF(), window.minimumSize() == window.maximumSize()})
    {
        setObjectName(QLatin1String(PlacementName));
        m_window.installEventFilter(this);
        if (QWindow* handle = m_window.windowHandle())
            handle->installEventFilter(this);
        // What Qt delivers no event for: the frame window's own changes and the frame's
        // announcement.
        x11::watchFrame(*this, m_window, [this] { checkSoon(); });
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
        // The outer placement may bound the window's size for the frame (FormBrowser does),
        // which resizes it as part of being placed.
        QRect outer;
        {
            const QScopedValueRollback applying(m_applying, true);
            outer = m_outer(frame);
        }
        const PlacementStep step = m_decision.start(frame, outer);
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
            // Asked for within the program, not reported by the window system: the window is
            // the asker's to place from now on.
            if (watched == &m_window && !event->spontaneous() && !m_applying)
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
            seen.server = x11::clientRect(x11::window(m_window));
            seen.widget = m_window.geometry();
            seen.native = handle->geometry();
            seen.frame = knownFrame(m_window, m_edge);
            if (seen.frame) {
                // As in start(): the outer placement may bound the window's size for the frame
                // it is given, which resizes the window as part of being placed, not a move of
                // the program's.
                const QScopedValueRollback applying(m_applying, true);
                seen.outer = m_outer(*seen.frame);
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
            m_done = true;
            m_look.stop();
            m_end.stop();
            deleteLater();
            break;
        }
    }

    void ask(const PlacementStep& step)
    {
        const QScopedValueRollback applying(m_applying, true);
        m_look.stop();
        // The client area is placed, not the frame: Qt reads a frame position by the frame
        // it knows, which is none before the window manager has framed the window.
        if (m_window.testAttribute(Qt::WA_WState_Created)) {
            m_window.setGeometry(step.client);
        } else {
            m_window.resize(step.client.size());
            m_window.move(step.outer.topLeft());
        }
    }

    QWidget& m_window;
    OuterPlacement m_outer;
    FrameEdge m_edge;
    PlacementDecision m_decision;
    QTimer m_look;
    QTimer m_end;
    QElapsedTimer m_watched;
    bool m_checkPending = false;
    bool m_applying = false;
    bool m_movedByProgram = false;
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
    placement->start(frame.value_or(guess));
}

void askForFrame(QWidget& window)
{
    if (!x11::available())
        return;
    window.setFixedSize(window.size());
    x11::requestFrameExtents(window);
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
