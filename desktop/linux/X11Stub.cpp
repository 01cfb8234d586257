// SPDX-License-Identifier: MIT
// The X11 unit of a build without xcb: nothing is asked of the X server, every request does
// nothing and every query answers "none".
#include "desktop/linux/X11.h"

#include "desktop/linux/X11Reader.h"

#include <QWidget>

namespace zirazez::desktop::x11 {

// Defines the same functions as the xcb build, for both X11.h and X11Reader.h, so that callers
// link and run unchanged without xcb. The answers are constants and the arguments are ignored,
// except in window(), which still goes to Qt. No function here calls reply(), so a reader's count
// stays at zero.
QMargins extentsFromItems(const std::vector<std::uint32_t>&)
{
    return {};
}

xcb_connection_t* Reader::connection()
{
    return nullptr;
}

Window Reader::root() const
{
    return 0;
}

Atom Reader::atom(const char*)
{
    return 0;
}

std::vector<std::uint32_t> Reader::property(Window, Atom, std::uint32_t)
{
    return {};
}

std::vector<std::uint32_t> Reader::property(Window, const char*, std::uint32_t)
{
    return {};
}

bool Reader::windowManagerRunning()
{
    return false;
}

Window Reader::frameWindow(Window)
{
    return 0;
}

QRect Reader::geometry(Window)
{
    return {};
}

QRect Reader::clientRect(Window)
{
    return {};
}

std::vector<Window> Reader::rootChildren()
{
    return {};
}

bool Reader::stackedAbove(Window, Window)
{
    return false;
}

bool Reader::viewable(Window)
{
    return false;
}

bool available()
{
    return false;
}

std::uint64_t roundTrips()
{
    return 0;
}

void flush() {}

Window window(const QWidget& widget)
{
    // winId() creates the native window if there is none yet, so this call has a side effect even
    // here.
    return static_cast<Window>(widget.winId());
}

QRect clientRect(Window)
{
    return {};
}

bool stackedAbove(Window, Window)
{
    return false;
}

bool viewable(Window)
{
    return false;
}

void mapWindow(Window) {}

std::optional<QMargins> reportedFrame(const QWidget&)
{
    // No value means the frame is unknown, which differs from margins of zero, a known absence of
    // frame.
    return std::nullopt;
}

std::optional<QMargins> visibleFrame(const QWidget&)
{
    return std::nullopt;
}

// Empty, but it must be a complete type before the destructor below, where unique_ptr needs to
// delete it.
class CoveringWatch::Watch
{};

// The callback is dropped and m_watch stays null, so `covered` is never called.
CoveringWatch::CoveringWatch(QWidget&, std::function<void()>) {}

CoveringWatch::~CoveringWatch() = default;

class FrameWatch::Watch
{};

FrameWatch::FrameWatch(const QWidget&, std::function<void()>) {}

// Defaulted here rather than in the header, where Watch is still incomplete.
FrameWatch::~FrameWatch() = default;

std::optional<QMargins> FrameWatch::reportedFrame()
{
    return std::nullopt;
}

std::optional<QMargins> FrameWatch::visibleFrame()
{
    return std::nullopt;
}

QRect FrameWatch::clientRect()
{
    return {};
}

void FrameWatch::forgetGeometry() {}

void skipTaskBar(QWidget&) {}

void requestFrameExtents(QWidget&) {}

std::optional<QMargins> announcedFrame(QWidget&)
{
    return std::nullopt;
}

} // namespace zirazez::desktop::x11
