// SPDX-License-Identifier: MIT
#pragma once

// What window tests read from the X server about a window: the properties that the program,
// Qt and the window manager set on it, and the rectangle of the frame the window manager has
// put around it. Read straight from the server, so that a test checks what the window
// manager sees rather than what Qt believes.

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#if ZIRAZEZ_TEST_XCB
#include <xcb/xcb.h>
#endif

namespace x11 {

#if ZIRAZEZ_TEST_XCB

using Window = xcb_window_t;

inline xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The X server can be asked: the program runs on xcb.
inline bool available()
{
    return connection() != nullptr;
}

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

inline xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

inline xcb_atom_t atom(const char* name)
{
    xcb_connection_t* c = connection();
    const auto answer = reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr));
    return answer != nullptr ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
}

inline QString atomName(xcb_atom_t value)
{
    xcb_connection_t* c = connection();
    const auto answer = reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, value), nullptr));
    if (answer == nullptr)
        return {};
    return QString::fromLatin1(xcb_get_atom_name_name(answer.get()),
                               xcb_get_atom_name_name_length(answer.get()));
}

// The 32-bit items of a window's property; empty when the window does not have it.
inline std::vector<std::uint32_t> property(xcb_window_t window, const char* name)
{
    xcb_connection_t* c = connection();
    const auto answer = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (answer == nullptr || answer->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
    return {items, items + xcb_get_property_value_length(answer.get()) / 4};
}

inline xcb_window_t window(const QWidget& widget)
{
    return static_cast<xcb_window_t>(widget.winId());
}

// The names of the atoms in a window's property of atoms, such as _NET_WM_ALLOWED_ACTIONS.
inline QStringList atomNames(xcb_window_t window, const char* name)
{
    QStringList names;
    for (std::uint32_t item : property(window, name))
        names.append(atomName(item));
    return names;
}

// A window manager is running on the server: some client holds the root window's
// substructure redirection, as only a window manager does, whether or not it follows the
// desktop conventions.
inline bool windowManagerRunning()
{
    if (!available())
        return false;
    xcb_connection_t* c = connection();
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root()), nullptr));
    return attributes != nullptr &&
           (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

// The window manager follows the desktop conventions: it announces itself on the root window.
inline bool conventionsFollowed()
{
    return available() && !property(root(), "_NET_SUPPORTING_WM_CHECK").empty();
}

// The frame widths that the window manager announces for the window (left, right, top,
// bottom in _NET_FRAME_EXTENTS); none when it announces none.
inline QMargins frameExtents(xcb_window_t window)
{
    const std::vector<std::uint32_t> items = property(window, "_NET_FRAME_EXTENTS");
    if (items.size() != 4)
        return {};
    return {int(items[0]), int(items[2]), int(items[1]), int(items[3])};
}

// The window's outermost ancestor below the root window: the window manager's frame once it
// has framed the window, else the window itself.
inline xcb_window_t frameWindow(xcb_window_t window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t rootWindow = root();
    xcb_window_t outer = window;
    for (;;) {
        const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr));
        if (tree == nullptr || tree->parent == rootWindow || tree->parent == XCB_WINDOW_NONE)
            break;
        outer = tree->parent;
    }
    return outer;
}

// The window's rectangle on the screen: that of its frame window.
inline QRect outerRect(xcb_window_t window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t outer = frameWindow(window);
    const auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, outer), nullptr));
    if (geometry == nullptr)
        return {};
    const int border = geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

// The client window's rectangle on the screen.
inline QRect clientRect(xcb_window_t window)
{
    xcb_connection_t* c = connection();
    const auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    const auto place = reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root(), 0, 0), nullptr));
    if (geometry == nullptr || place == nullptr)
        return {};
    return {place->dst_x, place->dst_y, geometry->width, geometry->height};
}

// The managed windows from the bottom of the stack to the top.
inline std::vector<std::uint32_t> stacking()
{
    return property(root(), "_NET_CLIENT_LIST_STACKING");
}

// The root window's children, frames among them, from the bottom of the stack to the top, as
// the X server stacks them whatever the window manager announces.
inline std::vector<xcb_window_t> rootChildren()
{
    xcb_connection_t* c = connection();
    const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root()), nullptr));
    if (tree == nullptr)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// The window is drawn above the other one: its frame lies higher in the stack.
inline bool stackedAbove(xcb_window_t window, xcb_window_t other)
{
    const std::vector<xcb_window_t> stack = rootChildren();
    const auto upper = std::find(stack.begin(), stack.end(), frameWindow(window));
    const auto lower = std::find(stack.begin(), stack.end(), frameWindow(other));
    return upper != stack.end() && lower != stack.end() && upper > lower;
}

// The window is mapped and every ancestor with it: it can be seen on the screen.
inline bool viewable(xcb_window_t window)
{
    xcb_connection_t* c = connection();
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The window that holds the keyboard focus of the X server.
inline xcb_window_t inputFocus()
{
    xcb_connection_t* c = connection();
    const auto focus = reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return focus != nullptr ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
}

#else

inline bool available()
{
    return false;
}
inline bool windowManagerRunning()
{
    return false;
}

#endif

} // namespace x11
