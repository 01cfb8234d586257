// SPDX-License-Identifier: MIT
#pragma once

// A dialog's ties to the window that owns it, as the window system is told of them: the
// dialog is transient for its owner, so that the window manager keeps it above the owner, and
// on Wayland it is modal for it, so that the compositor hands the owner's activation to it.

class QWidget;

namespace zirazez::desktop {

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

} // namespace zirazez::desktop
