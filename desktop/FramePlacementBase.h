// SPDX-License-Identifier: MIT
#pragma once

// The part of the placement by the outer rectangle (desktop/Placement.h) that every platform's
// home shares. A home's placement watches the window it has placed until the window's own
// frame is known and the window stands where that frame puts it; what the home learns of the
// frame, and what it does on each look at the window, are its own. The base keeps what each
// watch needs alike: the window and its outer placement, the events that have the window
// looked at once they have run their course, a timer for the next look and one for the end of
// the watch, and the watch's end. A home derives its FramePlacement from it and defines
// knownFrame, which the interface's frameMargins and outerGeometry read.

#include "desktop/Placement.h"

#include <QLoggingCategory>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <optional>

class QEvent;
class QWidget;
class QWindow;

namespace zirazez::desktop {

// What the placement sees and does, for recording how a window manager frames a new window
// and how a frame becomes known: QT_LOGGING_RULES=zirazez.placement.debug=true.
Q_DECLARE_LOGGING_CATEGORY(placementLog)

// The frame out to the edge that the window system has reported for the window, if it has;
// each home defines it.
std::optional<QMargins> knownFrame(const QWidget& window, FrameEdge edge);

class FramePlacementBase : public QObject
{
public:
    // The watch has ended: the window is placed or left alone.
    bool done() const { return m_done; }

protected:
    // Watches the window's own events from now on.
    FramePlacementBase(QWidget& window, OuterPlacement outer, FrameEdge edge);

    // A move or resize of the window is told to moved(); it, and an exposure of the window or
    // of its native window, has the window looked at soon.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window was moved or resized, by the window system (a spontaneous event) or from
    // within the program.
    virtual void moved(const QEvent& event) = 0;
    // One look at the window while the watch lasts: what the home's placement sees, and what
    // it does for it.
    virtual void check() = 0;

    // Looks at the window now, unless the watch has ended.
    void checkNow();
    // Looks at the window once the event being handled has run its course, when the widget's
    // geometry follows it: once, however many events ask for it before then.
    void checkSoon();
    // Watches the events of the window's native window too, as it is now.
    void watchHandle();
    // Ends the watch, once: nothing of the window is watched any more, and the timers stop.
    void endWatch();

    QWidget& m_window;
    OuterPlacement m_outer;
    FrameEdge m_edge;
    // The client area the placement asked for last, as Qt bounds it.
    QRect m_asked;
    // The next look at the window, and the end of the watch: each home sets them up.
    QTimer m_look;
    QTimer m_end;

private:
    QPointer<QWindow> m_handle;
    bool m_checkPending = false;
    bool m_done = false;
};

} // namespace zirazez::desktop
