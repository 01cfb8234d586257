// SPDX-License-Identifier: MIT
#include "tests/desktop/linux/X11Window.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace x11 {

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// xcb's replies are allocated with malloc and freed by their receiver.
template <class T>
std::unique_ptr<T, decltype(&std::free)> reply(T* raw)
{
    return {raw, &std::free};
}

} // namespace

Window root()
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

Atom atom(const char* name)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_ATOM_NONE;
    const auto answer = reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr));
    return answer != nullptr ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> property(Window window, Atom name, std::uint32_t count)
{
    xcb_connection_t* c = connection();
    if (c == nullptr || name == XCB_ATOM_NONE)
        return {};
    const auto answer = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, count), nullptr));
    if (answer == nullptr || answer->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
    return {items, items + xcb_get_property_value_length(answer.get()) / 4};
}

std::vector<std::uint32_t> property(Window window, const char* name, std::uint32_t count)
{
    return property(window, atom(name), count);
}

bool windowManagerRunning()
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return false;
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root()), nullptr));
    return attributes != nullptr &&
           (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

Window frameWindow(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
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

QRect geometry(Window window)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    const auto answer = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (answer == nullptr)
        return {};
    const int border = answer->border_width;
    return {answer->x, answer->y, answer->width + 2 * border, answer->height + 2 * border};
}

std::vector<Window> rootChildren()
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

bool builtWithXcb()
{
    return true;
}

QString atomName(Atom value)
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    const auto answer = reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, value), nullptr));
    if (answer == nullptr)
        return {};
    return QString::fromLatin1(xcb_get_atom_name_name(answer.get()),
                               xcb_get_atom_name_name_length(answer.get()));
}

QStringList atomNames(Window window, const char* name)
{
    QStringList names;
    for (std::uint32_t item : property(window, name))
        names.append(atomName(item));
    return names;
}

bool followsConventions()
{
    return available() && !property(root(), "_NET_SUPPORTING_WM_CHECK").empty();
}

QMargins frameExtents(Window window)
{
    // The items are left, right, top, bottom.
    const std::vector<std::uint32_t> items = property(window, "_NET_FRAME_EXTENTS", 4);
    if (items.size() != 4)
        return {};
    return {int(items[0]), int(items[2]), int(items[1]), int(items[3])};
}

void deleteProperty(Window window, const char* name)
{
    xcb_connection_t* c = connection();
    const Atom property = atom(name);
    if (c == nullptr || property == 0)
        return;
    xcb_delete_property(c, window, property);
    xcb_flush(c);
}

QRect outerRect(Window window)
{
    return available() ? geometry(frameWindow(window)) : QRect();
}

Window inputFocus()
{
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    const auto focus = reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (focus == nullptr)
        return XCB_WINDOW_NONE;
    if (focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT)
        return focus->focus;
    // The keyboard follows the pointer: it reaches the top-level window under it.
    const auto pointer = reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, root()), nullptr));
    return pointer != nullptr ? pointer->child : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace x11
