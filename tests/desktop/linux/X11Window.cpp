// SPDX-License-Identifier: MIT
#include "tests/desktop/linux/X11Window.h"

#include <xcb/xcb.h>

namespace x11 {

// Queries the X server through xcb for the tests: lookups send a request and take its reply
// through probe().reply(), and a missing connection or reply gives an empty name or no window.
QString atomName(Atom value)
{
    xcb_connection_t* c = Reader::connection();
    if (c == nullptr)
        return {};
    const auto answer =
        probe().reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, value), nullptr));
    if (answer == nullptr)
        return {};
    // The name in the reply has no terminating null, so its length must be passed.
    return QString::fromLatin1(xcb_get_atom_name_name(answer.get()),
                               xcb_get_atom_name_name_length(answer.get()));
}

void deleteProperty(Window window, const char* name)
{
    xcb_connection_t* c = Reader::connection();
    const Atom property = atom(name);
    if (c == nullptr || property == 0)
        return;
    xcb_delete_property(c, window, property);
    // Deleting has no reply to wait for; unflushed, the request could stay in xcb's buffer.
    xcb_flush(c);
}

Window inputFocus()
{
    xcb_connection_t* c = Reader::connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    const auto focus = probe().reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (focus == nullptr)
        return XCB_WINDOW_NONE;
    // PointerRoot is a mode, not a window; None passes through here as no focus.
    if (focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT)
        return focus->focus;
    // The keyboard follows the pointer: it reaches the top-level window under it.
    const auto pointer =
        probe().reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, root()), nullptr));
    // The child is None when the pointer is over the bare root.
    return pointer != nullptr ? pointer->child : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace x11
