// SPDX-License-Identifier: MIT
#include "desktop/linux/X11Reader.h"

#include <QGuiApplication>

#include <algorithm>

#if !QT_CONFIG(xcb)
#error "X11Reader.cpp reads the X server through Qt's xcb platform: build X11Stub.cpp instead"
#endif

#include <xcb/xcb.h>

namespace zirazez::desktop::x11 {

// Asks the X server one question at a time over the connection Qt already holds, and turns the
// answers into Qt and standard types. A query sends its request and blocks for the answer in one
// expression, while reply() counts the wait and takes ownership of the memory. With no connection
// nothing is sent and an empty value comes back; a failed request shows up as a null reply. Only
// the atom cache and the reply count last between calls, so windows are read afresh each time.
QMargins extentsFromItems(const std::vector<std::uint32_t>& items)
{
    if (items.size() != 4)
        return {};
    // The items come as left, right, top, bottom but QMargins takes left, top, right, bottom: {1,
    // 2, 30, 4} becomes QMargins(1, 30, 2, 4).
    return {int(items[0]), int(items[2]), int(items[1]), int(items[3])};
}

xcb_connection_t* Reader::connection()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

Window Reader::root() const
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    // The setup data arrived when the connection was opened and belongs to it, so it is not freed
    // here.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

Atom Reader::atom(const char* name)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_ATOM_NONE;
    // Atom numbers hold only for the server that gave them, so a different connection empties the
    // cache.
    if (m_atomsOf != c) {
        m_atoms.clear();
        m_atomsOf = c;
    }
    if (const auto found = m_atoms.find(name); found != m_atoms.end())
        return found->second;
    const auto answer = reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr));
    // A failure is not cached, so the next call asks again.
    if (answer == nullptr || answer->atom == XCB_ATOM_NONE)
        return XCB_ATOM_NONE;
    m_atoms.emplace(name, answer->atom);
    return answer->atom;
}

std::vector<std::uint32_t> Reader::property(Window window, Atom name, std::uint32_t count)
{
    xcb_connection_t* c = connection();
    if (c == nullptr || name == XCB_ATOM_NONE)
        return {};
    const auto answer = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, count), nullptr));
    if (answer == nullptr || answer->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
    // The length is in bytes: four items give 16, and 16 / 4 ends the range after the fourth.
    return {items, items + xcb_get_property_value_length(answer.get()) / 4};
}

std::vector<std::uint32_t> Reader::property(Window window, const char* name, std::uint32_t count)
{
    return property(window, atom(name), count);
}

bool Reader::windowManagerRunning()
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return false;
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root()), nullptr));
    // The mask joins what all clients have selected, so another client's redirection shows here
    // too.
    return attributes != nullptr &&
           (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

Window Reader::frameWindow(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    const xcb_window_t rootWindow = root();
    xcb_window_t outer = window;
    for (;;) {
        const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr));
        // Each level climbed costs a round trip. If a query fails, the walk stops at the last
        // window reached, which may be the one passed in.
        if (tree == nullptr || tree->parent == rootWindow || tree->parent == XCB_WINDOW_NONE)
            break;
        outer = tree->parent;
    }
    return outer;
}

QRect Reader::geometry(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    const auto answer = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (answer == nullptr)
        return {};
    const int border = answer->border_width;
    // X leaves the border out of the size, so both sides are added: width 100 with border 2 gives
    // 104.
    return {answer->x, answer->y, answer->width + 2 * border, answer->height + 2 * border};
}

QRect Reader::clientRect(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    const auto size = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // The geometry's own x and y are relative to the parent, which may be a frame, so the window's
    // origin is translated to the root instead.
    const auto place = reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root(), 0, 0), nullptr));
    if (size == nullptr || place == nullptr)
        return {};
    return {place->dst_x, place->dst_y, size->width, size->height};
}

std::vector<Window> Reader::rootChildren()
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root()), nullptr));
    if (tree == nullptr)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

bool Reader::stackedAbove(Window window, Window other)
{
    const std::vector<Window> stack = rootChildren();
    const auto upper = std::find(stack.begin(), stack.end(), frameWindow(window));
    const auto lower = std::find(stack.begin(), stack.end(), frameWindow(other));
    // Later in the list means higher in the stack. Two windows in the same frame compare equal,
    // giving false.
    return upper != stack.end() && lower != stack.end() && upper > lower;
}

bool Reader::viewable(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return false;
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace zirazez::desktop::x11
