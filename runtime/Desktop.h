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

// Tells a Wayland compositor that the window, transient for its owner, is modal for it, as the
// window makes itself by disabling its owner: Qt (6.8 and later) passes that on through
// xdg-dialog to the compositors that take it (kwin 6, mutter 48), which then hand the owner's
// activation to the window. To Qt the window becomes window-modal, which blocks input to an
// owner that is disabled anyway. Elsewhere the window stays modeless: an X11 window manager
// may take a modal window as its own to place (mutter, as GNOME sets it up, attaches it to its
// owner). Call it before the window is first shown.
void exposeModalOnWayland(QWidget& window);

// Exposes the window to assistive technology as a dialog. An interface that Qt made for the
// window before, as it does when the title is set, is replaced.
void exposeAsDialog(QWidget& window);

} // namespace zirazez::runtime
