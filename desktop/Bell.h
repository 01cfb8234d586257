// SPDX-License-Identifier: MIT
#pragma once

// The alert sound that Services::beep sounds, on every desktop.
//
// Qt rings the bell only on its xcb platform (on X11, and through Xwayland): there the X
// server's bell sounds, or the window manager's visual bell shows, as the desktop is set. Qt's
// Wayland platform has no bell. On native Wayland the bell is the compositor's own, through the
// xdg-system-bell-v1 protocol, where the compositor offers it (it sounds or shows the bell as
// the desktop is set), and elsewhere the sound theme's bell, played through libcanberra on the
// desktop's sound server as an event sound. Both are in a module of their own (the bell
// module, desktop/linux/BellModule.h), loaded from the folder modules/ in the program's folder
// at the first bell on native Wayland, so that the start loads neither libwayland-client nor
// libcanberra. A build without either library (ZIRAZEZ_WAYLAND, ZIRAZEZ_CANBERRA) leaves that
// part out, and a build without both has no module: on native Wayland it is silent, as Qt is.

class QWindow;

namespace zirazez::desktop {

// Rings the bell for the window, or for the program as a whole where it is null.
void ringBell(QWindow* window);

} // namespace zirazez::desktop
