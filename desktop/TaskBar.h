// SPDX-License-Identifier: MIT
#pragma once

// The request to the desktop that a window go without a button in the task bar, beyond Qt's
// own window flags: a secondary window that stands beside another one (the Readme window) keeps
// the task bar to the program's main window.

class QWidget;

namespace zirazez::desktop {

// Asks the window manager to give the window no task-bar button. Call it before the window is
// first shown. On X11 it sets the window state _NET_WM_STATE_SKIP_TASKBAR (desktop/linux/X11.h);
// elsewhere, and in a build without xcb (ZIRAZEZ_HAVE_XCB is 0), the window keeps its task-bar
// button.
void skipTaskBar(QWidget& window);

} // namespace zirazez::desktop
