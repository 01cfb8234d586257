// SPDX-License-Identifier: MIT
#pragma once

// What window tests read from the X server about a window: the properties that the program,
// Qt and the window manager set on it, and the rectangle of the frame the window manager has
// put around it. Read straight from the server through the program's own X11 unit, so that a
// test checks what the window manager sees rather than what Qt believes. In a build without
// xcb, and off Qt's xcb platform, x11::available() is false and nothing can be read.

#include "runtime/X11.h"

#include <cstdint>
#include <vector>

namespace x11 {

using namespace zirazez::runtime::x11;

// The managed windows from the bottom of the stack to the top.
inline std::vector<std::uint32_t> stacking()
{
    return property(root(), "_NET_CLIENT_LIST_STACKING");
}

} // namespace x11
