// SPDX-License-Identifier: MIT
#pragma once

// What window tests read from the X server about a window: the properties that the program,
// Qt and the window manager set on it, the window that holds the keyboard focus, and the
// rectangle of the frame the window manager has put around it. Read straight from the server,
// through the program's own X11 unit and, for what only the tests read, through this library
// of theirs (X11Window.cpp, or X11WindowStub.cpp in a build without xcb), so that a test checks
// what the window manager sees rather than what Qt believes. In a build without xcb, and off
// Qt's xcb platform, x11::available() is false and nothing can be read.

#include "desktop/linux/X11.h"

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace x11 {

using namespace zirazez::desktop::x11;

// The build asks the X server directly: it was built with xcb.
bool builtWithXcb();

// The root window of the screen.
Window root();

// The atom of the name, created if the server does not know it yet.
Atom atom(const char* name);

// The 32-bit items of a window's property, up to `count` of them; empty when the window does
// not have it or its items are not 32-bit.
std::vector<std::uint32_t> property(Window window, Atom name, std::uint32_t count = 1024);
std::vector<std::uint32_t> property(Window window, const char* name, std::uint32_t count = 1024);

// A window manager is running on the server: a client holds the root window's substructure
// redirection, as only a window manager does, whether or not it follows the desktop
// conventions.
bool windowManagerRunning();

// The window's outermost ancestor below the root window: the window manager's frame once it
// has framed the window, else the window itself.
Window frameWindow(Window window);

// The window's rectangle in its parent's coordinates, its border included in the size.
QRect geometry(Window window);

// The root window's children, the window manager's frames among them, from the bottom of the
// stack to the top, as the X server stacks them whatever the window manager announces.
std::vector<Window> rootChildren();

// An atom's name; empty for none.
QString atomName(Atom value);

// The names of the atoms in a window's property of atoms, such as _NET_WM_ALLOWED_ACTIONS.
QStringList atomNames(Window window, const char* name);

// The window manager follows the desktop conventions: it announces itself by the root
// window's _NET_SUPPORTING_WM_CHECK.
bool followsConventions();

// The frame widths that the window manager announces for the window in _NET_FRAME_EXTENTS, in
// the X server's pixels; none when it announces none.
QMargins frameExtents(Window window);

// Removes the window's property of that name; nothing happens where it has none.
void deleteProperty(Window window, const char* name);

// The window's rectangle on the screen, its frame included: that of its frame window.
QRect outerRect(Window window);

// The window that holds the X server's keyboard focus; none when none does. Where the focus
// follows the pointer (a window manager that leaves it at PointerRoot, as twm does), the
// top-level window under the pointer, which is the frame window of a framed window.
Window inputFocus();

// The managed windows from the bottom of the stack to the top.
inline std::vector<std::uint32_t> stacking()
{
    return property(root(), "_NET_CLIENT_LIST_STACKING");
}

} // namespace x11
