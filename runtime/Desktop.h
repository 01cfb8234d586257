// SPDX-License-Identifier: MIT
#pragma once

// Requests to the desktop and to assistive technology about a window, beyond Qt's own
// settings.

#include <QMargins>

class QWidget;

namespace zirazez::runtime {

// Asks the window manager to give the window no task-bar button. Call it before the window is
// first shown. On X11 it sets the window state _NET_WM_STATE_SKIP_TASKBAR; elsewhere, and in a
// build without xcb (ZIRAZEZ_HAVE_XCB is 0), the window keeps its task-bar button.
void skipTaskBar(QWidget& window);

// The widths of the window's frame as the window manager announces them, in the window's own
// pixels, rounded up; none when it announces none. On X11 that is _NET_FRAME_EXTENTS, which
// Qt reads too but rounds to the nearest pixel at a scaling such as 2. A build without xcb
// knows no frame here, and places windows by the frame Qt reports once they are shown.
QMargins windowManagerFrame(const QWidget& window);

// The widths of the frame that the window manager will put around the window, asked before
// the window is first mapped; none when there is no window manager or it cannot tell. On X11
// the window manager answers _NET_REQUEST_FRAME_EXTENTS by setting _NET_FRAME_EXTENTS on the
// window; the answer is awaited for a moment at most. None in a build without xcb.
QMargins announcedFrame(QWidget& window);

// Makes the window, a dialog, transient for its owner, so that the window manager keeps it
// above the owner. It stays modeless. On X11 Qt sets WM_TRANSIENT_FOR from this for dialogs;
// on Wayland it becomes the toplevel's parent. Call it before the window is first shown.
void setTransientFor(QWidget& window, QWidget& owner);

// Exposes the window to assistive technology as a dialog. Call it before anything asks for
// the window's accessible interface.
void exposeAsDialog(QWidget& window);

} // namespace zirazez::runtime
