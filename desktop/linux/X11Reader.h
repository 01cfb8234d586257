// SPDX-License-Identifier: MIT
#pragma once

// The X server's answers that both the program's X11 unit (X11.cpp) and the window tests'
// probe (tests/desktop/linux/X11Window.h) are made of: the root window, atoms, properties,
// whether a window manager runs, a window's frame window, its geometry and place, the root's
// children and the stacking and mapping of windows. One reader, so that the tests read the server
// as the program does; each reader counts the replies it has waited for, and the program's unit
// keeps its own, whose count is x11::roundTrips(), so that a test's reads are never counted as the
// program's. Internal to the Linux desktop and its tests; X11.h is what the program calls. In a
// build without xcb (X11Stub.cpp) a reader reads nothing and answers "none".

#include "desktop/linux/X11.h"

#include <QRect>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct xcb_connection_t;

namespace zirazez::desktop::x11 {

// xcb's replies are allocated with malloc and freed by their receiver: a reply is held in a
// pointer that frees it.
struct Free
{
    void operator()(void* raw) const { std::free(raw); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

// Frame widths from the items of _NET_FRAME_EXTENTS (left, right, top, bottom), in the X
// server's pixels; none unless there are four.
QMargins extentsFromItems(const std::vector<std::uint32_t>& items);

class Reader
{
public:
    // Qt's connection to the X server; none off Qt's xcb platform or without xcb.
    static xcb_connection_t* connection();

    // The replies this reader has waited for so far, each a round trip.
    std::uint64_t repliesWaitedFor() const { return m_replies; }

    // A reply of the reader's own requests, counted as waited for.
    template <class T>
    Reply<T> reply(T* raw)
    {
        ++m_replies;
        return Reply<T>(raw);
    }

    // The root window of the screen; asks nothing of the server.
    Window root() const;

    // The atom of the name, created if the server does not know it yet. An atom, once the
    // server has one for a name, keeps it for as long as the connection lasts: each is asked
    // for once.
    Atom atom(const char* name);

    // The 32-bit items of a window's property, up to `count` of them; empty when the window
    // does not have it or its items are not 32-bit.
    std::vector<std::uint32_t> property(Window window, Atom name, std::uint32_t count = 1024);
    std::vector<std::uint32_t> property(Window window, const char* name,
                                        std::uint32_t count = 1024);

    // A window manager is running on the server: a client holds the root window's
    // substructure redirection, as only a window manager does, whether or not it follows the
    // desktop conventions.
    bool windowManagerRunning();

    // The window's outermost ancestor below the root window: the window manager's frame once
    // it has framed the window, else the window itself.
    Window frameWindow(Window window);

    // The window's rectangle in its parent's coordinates, its border included in the size.
    QRect geometry(Window window);

    // The window's rectangle on the screen, its border left out.
    QRect clientRect(Window window);

    // The root window's children, the window manager's frames among them, from the bottom of
    // the stack to the top, as the X server stacks them whatever the window manager announces.
    std::vector<Window> rootChildren();

    // The window is drawn above the other: its frame window lies higher in the stack.
    bool stackedAbove(Window window, Window other);

    // The window and all its ancestors are mapped: it can be seen on the screen.
    bool viewable(Window window);

private:
    std::uint64_t m_replies = 0;
    xcb_connection_t* m_atomsOf = nullptr;
    std::unordered_map<std::string, Atom> m_atoms;
};

} // namespace zirazez::desktop::x11
