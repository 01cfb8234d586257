// SPDX-License-Identifier: MIT
// What the window tests read of the X server, in a build without xcb: nothing.
#include "tests/desktop/linux/X11Window.h"

namespace x11 {

bool builtWithXcb()
{
    return false;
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
