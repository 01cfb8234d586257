// SPDX-License-Identifier: MIT
#pragma once

// The size that a window manager's frame adds to a window: shared by the placement
// (desktop/Placement.h), its decision (desktop/linux/PlacementDecision.h) and the windows that
// size themselves by their outer rectangle.

#include <QMargins>
#include <QSize>

namespace zirazez::desktop {

// The size that a frame of these widths adds to a window's client area.
inline QSize frameSize(const QMargins& frame)
{
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

} // namespace zirazez::desktop
