// SPDX-License-Identifier: MIT
// What the window tests read of the X server, in a build without xcb: nothing.
#include "tests/desktop/linux/X11Window.h"

namespace x11 {

bool builtWithXcb()
{
    return false;
}

Window root()
{
    return 0;
}

Atom atom(const char*)
{
    return 0;
}

std::vector<std::uint32_t> property(Window, Atom, std::uint32_t)
{
    return {};
}

std::vector<std::uint32_t> property(Window, const char*, std::uint32_t)
{
    return {};
}

bool windowManagerRunning()
{
    return false;
}

Window frameWindow(Window)
{
    return 0;
}

QRect geometry(Window)
{
    return {};
}

std::vector<Window> rootChildren()
{
    return {};
}

QString atomName(Atom)
{
    return {};
}

QStringList atomNames(Window, const char*)
{
    return {};
}

bool followsConventions()
{
    return false;
}

QMargins frameExtents(Window)
{
    return {};
}

void deleteProperty(Window, const char*) {}

QRect outerRect(Window)
{
    return {};
}

Window inputFocus()
{
    return 0;
}

} // namespace x11
