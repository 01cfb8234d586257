// SPDX-License-Identifier: MIT
// What only the window tests read of the X server, in a build without xcb: nothing.
#include "tests/desktop/linux/X11Window.h"

namespace x11 {

QString atomName(Atom)
{
    return {};
}

void deleteProperty(Window, const char*) {}

Window inputFocus()
{
    return 0;
}

} // namespace x11
