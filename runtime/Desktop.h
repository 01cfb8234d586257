// SPDX-License-Identifier: MIT
#pragma once

// Requests to the desktop about a window that Qt has no setting for.

class QWidget;

namespace zirazez::runtime {

// Asks the window manager to give the window no task-bar button. Call it before the window is
// first shown. On X11 it sets the window state _NET_WM_STATE_SKIP_TASKBAR; elsewhere, and in a
// build without xcb (ZIRAZEZ_HAVE_XCB is 0), the window keeps its task-bar button.
void skipTaskBar(QWidget& window);

} // namespace zirazez::runtime
