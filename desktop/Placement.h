// SPDX-License-Identifier: MIT
#pragma once

// The placing of windows by their outer rectangle, the window manager's frame included.
//
// A window is placed where its outer rectangle should go, and the client area is moved and
// sized to fit inside the frame. The frame is learnt from the window manager: announced before
// the window is mapped where it can tell, else taken from a guess and corrected once the
// window has been framed.
//
// The outer rectangle is the window as the user sees it. Some window managers (metacity,
// mutter) put invisible borders, uneven ones, around the frame they draw, for the shadow and
// for a wider grip to resize by; the whole frame window, those borders included, serves only
// where it keeps one window's invisible borders off another window.

#include "desktop/FrameSize.h"
#include "desktop/WindowState.h"

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace zirazez::desktop {

// Which outer edge of a window's frame its outer rectangle ends at.
enum class FrameEdge {
    // The frame that the user sees: the widths the window manager announces, where it does,
    // which leave its invisible borders out.
    Visible,
    // The frame window that the window manager put around the window, invisible borders
    // included.
    FrameWindow,
};

// The widths of the window's frame out to the edge, as far as the window manager has
// reported them: none before it has framed the window or announced its frame, and none for a
// window without a frame. Never negative.
QMargins frameMargins(const QWidget& window, FrameEdge edge = FrameEdge::Visible);

// Where a window's outer rectangle, its frame included, goes for a frame of the given widths
// (zero on every side when the window has no frame or it is not known yet), and the largest
// its client area may be for that frame, which the placement sets as the window's maximum
// size; none, empty, for no bound of the placement's.
struct OuterPlace
{
    OuterPlace(const QRect& outer, const QSize& largestClient = {})
        : outer(outer), largestClient(largestClient)
    {}
    QRect outer;
    QSize largestClient;
};
using OuterPlacement = std::function<OuterPlace(const QMargins& frame)>;

// Places the window, which is being shown, so that its outer rectangle is the one `outer`
// gives: the client area is moved and sized to fit inside the frame. A window manager frames
// a window only once it maps it, so the frame is at first taken to be `guess`, and the window
// is placed again as soon as its own frame is known. Should the window have been moved or
// resized in the meantime, by the user or the window manager, it is left where it is. Call
// it from the window's first show event. The frame is the window's out to `edge`. The watch is
// kept in the window's state, and a new placement of the window ends the one before.
void placeOuter(WindowState& window, OuterPlacement outer, const QMargins& guess = {},
                FrameEdge edge = FrameEdge::Visible);

// Asks the window manager now, before the window is shown, for the frame it will put around
// it, so that the answer comes while the program goes on making the window rather than being
// waited for as the window is placed (placeOuter reads it). For a window whose layout fixes its
// size: a window manager frames a fixed-size window differently (openbox, for one, leaves out
// the handle to resize it by), so the window is held to its present size until the layout
// fixes the real one. The native window is made here, after the window's flags are set.
void askForFrame(QWidget& window);

// The window is still watched by placeOuter: its frame is not known yet, or it has not stood
// where its frame puts it for long enough, or it is to be asked again.
bool beingPlaced(const WindowState& window);

// Places the window, which is being shown, so that its visible outer rectangle is centred on
// the available area of its screen.
void centreOnScreen(WindowState& window);

// Places the window, which is being shown, so that its visible outer rectangle is centred on
// the owner's and lies wholly inside the available area of the owner's screen. Until its own
// frame is known, it is taken to be as wide as the owner's.
void centreOnWindow(WindowState& window, const QWidget& owner);

// An outer rectangle of the size, centred on the area.
QRect centredOn(const QSize& outer, const QRect& area);

// The rectangle moved, and shrunk where it is larger, so that it lies wholly inside the area.
QRect keptInside(const QRect& rect, const QRect& area);

// A window's place beside its owner's outer rectangle, both as outer rectangles: to the right
// where the area has room, else to the left, both with the owner's top. Where neither side has
// room for the whole window, it is made smaller rather than put over the owner: beside the
// owner on the side with more room, narrower, where that keeps a third of its width; else
// below `keepClear` (the part of the owner that must stay in view, the whole owner when
// empty), lower, where that keeps a third of its height; else the larger of the two. The
// result is always kept wholly inside the area.
QRect besideOwner(const QSize& outer, const QRect& owner, const QRect& area,
                  const QRect& keepClear = {});

// The window's outer rectangle, its frame out to `edge` included as the window manager has
// reported it, in the window's own pixels; the client area alone while no frame is known.
QRect outerGeometry(const QWidget& window, FrameEdge edge = FrameEdge::Visible);

} // namespace zirazez::desktop
