// SPDX-License-Identifier: MIT
#pragma once

// Every request the program makes of the X server itself, beyond what Qt asks.
//
// Qt has no setting for a few window states and does not say what frame the window manager
// will put around a window, so those are asked of the X server directly, through xcb. This is
// the one place that does it: the rest of the program, and the window tests, ask here. Where
// the program does not run on X11 (another platform, or no X server), and in a build without
// xcb (ZIRAZEZ_HAVE_XCB is 0, when CMake builds X11Stub.cpp in place of X11.cpp), every
// request here does nothing and every query answers "none": an empty list, a null rectangle,
// no frame. What only the window tests read of the server is theirs
// (tests/desktop/linux/X11Window.h).

#include <QMargins>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace zirazez::desktop::x11 {

// An X window and an atom, as the X server numbers them; 0 is none.
using Window = std::uint32_t;
using Atom = std::uint32_t;

// The X server can be asked: the build has xcb and the program runs on Qt's xcb platform.
bool available();

// How many replies the program has waited for from the X server so far, each a round trip; 0
// where the server cannot be asked. The placement's trace reports those of each placement.
std::uint64_t roundTrips();

// Sends the requests made so far to the X server now, rather than when the event loop next
// waits.
void flush();

// The widget's native window, which is created if it does not exist yet.
Window window(const QWidget& widget);

// The client window's rectangle on the screen.
QRect clientRect(Window window);

// The window is drawn above the other: its frame window lies higher in the stack.
bool stackedAbove(Window window, Window other);

// The window and all its ancestors are mapped: it can be seen on the screen.
bool viewable(Window window);

// Maps the window: for a window the window manager has iconified, a request to restore it.
void mapWindow(Window window);

// The widths of the frame that the window manager has put around the window, in the window's
// own pixels, rounded up; no answer while the window manager has not framed the window nor
// announced its frame. Once the window is in a frame window, the widths are those of the whole
// frame window around the client window, parts that a window manager leaves invisible
// included; before that, those it announces in _NET_FRAME_EXTENTS (or, kwin's own,
// _KDE_NET_WM_FRAME_STRUT). With no window manager on the server, the frame is none, known.
std::optional<QMargins> reportedFrame(const QWidget& window);

// The widths of the frame that the user sees around the window, in the window's own pixels,
// rounded up: those of reportedFrame less the invisible borders that some window managers
// (metacity, mutter) put around their frames, which they leave out of the widths they announce
// in _NET_FRAME_EXTENTS. Where the window manager announces none, or widths beyond the frame
// window's, those of reportedFrame.
std::optional<QMargins> visibleFrame(const QWidget& window);

// Watches the window for being drawn over by another of the program's windows, calling
// `covered` each time the window's visibility drops, for as long as the watch lives; nothing
// happens where the X server cannot be asked. The window must outlive the watch.
class CoveringWatch
{
public:
    CoveringWatch(QWidget& window, std::function<void()> covered);
    ~CoveringWatch();
    CoveringWatch(const CoveringWatch&) = delete;
    CoveringWatch& operator=(const CoveringWatch&) = delete;

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

// Watches the window's frame for as long as it lives: calls `changed` each time the frame
// changes in a way that the X server tells of but Qt does not (the window is put into a frame
// window, the frame window is moved or resized, or the frame is announced), and answers as
// reportedFrame, visibleFrame and clientRect do from what the server's events have told, asking
// the server again only for what an event has changed since. Nothing happens, and every answer
// is "none", where the X server cannot be asked.
class FrameWatch
{
public:
    FrameWatch(const QWidget& window, std::function<void()> changed);
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    std::optional<QMargins> reportedFrame();
    std::optional<QMargins> visibleFrame();
    QRect clientRect();
    // The program has asked for a new place or size of the window: the client's and the frame
    // window's rectangles are read again when next asked for.
    void forgetGeometry();

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

// Asks the window manager to give the window no task-bar button: sets the window state
// _NET_WM_STATE_SKIP_TASKBAR. Call it before the window is first mapped; Qt adds its own
// states to the ones it finds there.
void skipTaskBar(QWidget& window);

// Asks the window manager for the widths of the frame it will put around the window, before
// the window is first mapped (_NET_REQUEST_FRAME_EXTENTS, where the window manager lists it),
// without waiting for the answer: the window manager answers by setting _NET_FRAME_EXTENTS on
// the window, which announcedFrame reads. A window manager answers for the window's size hints
// as they are when it reads the request, a fixed size among them.
void requestFrameExtents(QWidget& window);

// The widths of the frame that the window manager has announced it will put around the window,
// asked before the window is first mapped; none when it has announced none yet. Nothing is
// waited for: a window manager may list the request and never answer it (fluxbox). Where
// there is no announcement yet, the request is made now, and the answer reaches the window's
// FrameWatch as a change of its frame.
std::optional<QMargins> announcedFrame(QWidget& window);

} // namespace zirazez::desktop::x11
