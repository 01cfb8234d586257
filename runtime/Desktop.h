// SPDX-License-Identifier: MIT
#pragma once

// Requests to the desktop and to assistive technology about a window, beyond Qt's own
// settings.

class QWidget;

namespace zirazez::runtime {

// Asks the window manager to give the window no task-bar button. Call it before the window is
// first shown. On X11 it sets the window state _NET_WM_STATE_SKIP_TASKBAR (runtime/X11.h);
// elsewhere, and in a build without xcb (ZIRAZEZ_HAVE_XCB is 0), the window keeps its task-bar
// button.
void skipTaskBar(QWidget& window);

// Makes the window, a dialog, transient for its owner, so that the window manager keeps it
// above the owner. It stays modeless. On X11 Qt sets WM_TRANSIENT_FOR from this for dialogs;
// on Wayland it becomes the toplevel's parent. Call it before the window is first shown.
void setTransientFor(QWidget& window, QWidget& owner);

// Exposes the window to assistive technology as a dialog. An interface that Qt made for the
// window before, as it does when the title is set, is replaced.
void exposeAsDialog(QWidget& window);

} // namespace zirazez::runtime
