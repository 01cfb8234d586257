// SPDX-License-Identifier: MIT
#pragma once

// What window tests read from the X server about a window: the properties that the program,
// Qt and the window manager set on it, the window that holds the keyboard focus, and the
// rectangle of the frame the window manager has put around it. Read straight from the server,
// so that a test checks what the window manager sees rather than what Qt believes, through a
// reader of the tests' own (the Linux desktop's X11 reader, desktop/linux/X11Reader.h), whose
// replies never count among the program's round trips; what only the tests read is this
// library's (X11Window.cpp, or X11WindowStub.cpp in a build without xcb). In a build without
// xcb, and off Qt's xcb platform, x11::available() is false and nothing can be read.

#include "desktop/linux/X11.h"
#include "desktop/linux/X11Reader.h"

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace x11 {

using namespace zirazez::desktop::x11;

// The tests' reader of the X server.
inline Reader& probe()
{
    static Reader reader;
    return reader;
}

// The build asks the X server directly: it was built with xcb.
inline bool builtWithXcb()
{
    return ZIRAZEZ_HAVE_XCB != 0;
}

// What the reader answers (desktop/linux/X11Reader.h), read for the tests.
inline Window root()
{
    return probe().root();
}
inline Atom atom(const char* name)
{
    return probe().atom(name);
}
inline std::vector<std::uint32_t> property(Window window, Atom name, std::uint32_t count = 1024)
{
    return probe().property(window, name, count);
}
inline std::vector<std::uint32_t> property(Window window, const char* name,
                                           std::uint32_t count = 1024)
{
    return probe().property(window, name, count);
}
inline bool windowManagerRunning()
{
    return probe().windowManagerRunning();
}
inline Window frameWindow(Window window)
{
    return probe().frameWindow(window);
}
inline QRect geometry(Window window)
{
    return probe().geometry(window);
}
inline QRect clientRect(Window window)
{
    return probe().clientRect(window);
}
inline std::vector<Window> rootChildren()
{
    return probe().rootChildren();
}
inline bool stackedAbove(Window window, Window other)
{
    return probe().stackedAbove(window, other);
}
inline bool viewable(Window window)
{
    return probe().viewable(window);
}

// An atom's name; empty for none.
QString atomName(Atom value);

// The names of the atoms in a window's property of atoms, such as _NET_WM_ALLOWED_ACTIONS.
inline QStringList atomNames(Window window, const char* name)
{
    QStringList names;
    for (std::uint32_t item : property(window, name))
        names.append(atomName(item));
    return names;
}

// The window manager follows the desktop conventions: it announces itself by the root
// window's _NET_SUPPORTING_WM_CHECK.
inline bool followsConventions()
{
    return available() && !property(root(), "_NET_SUPPORTING_WM_CHECK").empty();
}

// The frame widths that the window manager announces for the window in _NET_FRAME_EXTENTS, in
// the X server's pixels; none when it announces none.
inline QMargins frameExtents(Window window)
{
    return extentsFromItems(property(window, "_NET_FRAME_EXTENTS", 4));
}

// Removes the window's property of that name; nothing happens where it has none.
void deleteProperty(Window window, const char* name);

// The window's rectangle on the screen, its frame included: that of its frame window.
inline QRect outerRect(Window window)
{
    return available() ? geometry(frameWindow(window)) : QRect();
}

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
