// SPDX-License-Identifier: MIT
#pragma once

// The frame of a window whose size is fixed. X11 window managers and Wayland compositors tell
// such a window by its size hints, a minimum size that is its maximum, and leave out the grip to
// resize it by and the maximise button. Windows draws a window's frame from its styles alone:
// a window with the resizing frame keeps its resize cursors at the borders, whatever its size
// hints, and a fixed-size window has the thin frame of a dialog instead.

class QWidget;

namespace zirazez::desktop {

// Gives the window the frame for a fixed size: on Windows the thin frame of a fixed-size dialog
// (Qt::MSWindowsFixedSizeDialogHint); elsewhere nothing, the size hints tell. Call it after the
// window's flags are set and before its native window is made.
void giveFixedFrame(QWidget& window);

} // namespace zirazez::desktop
