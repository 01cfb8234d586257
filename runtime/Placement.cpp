// SPDX-License-Identifier: MIT
#include "runtime/Placement.h"

#include "runtime/X11.h"

#include <QEvent>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zirazez::runtime {

namespace {

// The name of the helper object that keeps a window placed until its frame is known.
constexpr char PlacementName[] = "zirazezFramePlacement";

QSize frameSize(const QMargins& frame)
{
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

// Places a window for the frame it is taken to have, and again for its real frame once the
// window manager has framed it, should the two differ (a window manager that does not announce
// frames beforehand, or announces them wrongly). The frame is learnt from the events that
// follow the framing:
// the window's move (with a frame on the north-west the client moves) and its exposure (with
// static gravity the client stays where it was asked to be). Either of two places counts as
// the one asked for: the client where it was put, or the frame where it was put, as the
// window manager reads the request by the window's gravity.
class FramePlacement : public QObject
{
public:
    FramePlacement(QWidget& window, OuterPlacement outer)
        : QObject(&window), m_window(window), m_outer(std::move(outer))
    {
        setObjectName(QLatin1String(PlacementName));
        m_window.installEventFilter(this);
        if (QWindow* handle = m_window.windowHandle())
            handle->installEventFilter(this);
    }

    void apply(const QMargins& frame)
    {
        m_frame = frame;
        const QRect outer = m_outer(frame);
        const QSize client = outer.size() - frameSize(frame);
        m_framePosition = outer.topLeft();
        m_clientPosition = outer.topLeft() + QPoint(frame.left(), frame.top());
        m_clientSize = client;
        // The client area is placed, not the frame: Qt reads a frame position by the frame
        // it knows, which is none before the window manager has framed the window.
        if (m_window.testAttribute(Qt::WA_WState_Created)) {
            m_window.setGeometry(QRect(m_clientPosition, client));
        } else {
            m_window.resize(client);
            m_window.move(m_framePosition);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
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
        const QMargins frame = frameMargins(m_window);
        // No frame yet is no news: the window manager may not have framed the window.
        if (frame.isNull())
            return;
        const bool asPlaced = m_window.size() == m_clientSize &&
                              (m_window.geometry().topLeft() == m_clientPosition ||
                               m_window.frameGeometry().topLeft() == m_framePosition);
        if (frame != m_frame && asPlaced)
            apply(frame);
        // Placed for its real frame, or moved away from its place, the window is left alone
        // from now on.
        deleteLater();
    }

    QWidget& m_window;
    OuterPlacement m_outer;
    QMargins m_frame;
    QPoint m_framePosition;
    QPoint m_clientPosition;
    QSize m_clientSize;
    bool m_checkPending = false;
};

} // namespace

QMargins frameMargins(const QWidget& window)
{
    const QMargins announced = x11::windowManagerFrame(window);
    if (!announced.isNull())
        return announced;
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

void placeOuter(QWidget& window, OuterPlacement outer, const QMargins& guess)
{
    const QList<QObject*> earlier =
        window.findChildren<QObject*>(QLatin1String(PlacementName), Qt::FindDirectChildrenOnly);
    qDeleteAll(earlier);

    // The frame as it is known, else as the window manager announces it when asked, else
    // the guess.
    QMargins frame = frameMargins(window);
    if (frame.isNull())
        frame = x11::announcedFrame(window);
    if (frame.isNull())
        frame = guess;
    auto* placement = new FramePlacement(window, std::move(outer));
    placement->apply(frame);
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
            const QRect outer = centredOn(size, ownerWindow->frameGeometry());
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

QRect besideOwner(const QSize& outer, const QRect& owner, const QRect& area)
{
    const int right = owner.right() + 1;
    if (right + outer.width() <= area.right() + 1)
        return keptInside(QRect(QPoint(right, owner.top()), outer), area);
    const int left = owner.left() - outer.width();
    if (left >= area.left())
        return keptInside(QRect(QPoint(left, owner.top()), outer), area);
    return keptInside(centredOn(outer, owner), area);
}

} // namespace zirazez::runtime
