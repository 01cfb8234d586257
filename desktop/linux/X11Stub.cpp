// SPDX-License-Identifier: MIT
// The X11 unit of a build without xcb: nothing is asked of the X server, every request does
// nothing and every query answers "none".
#include "desktop/linux/X11.h"

#include <QWidget>

namespace zirazez::runtime::x11 {

bool available()
{
    return false;
}

void flush() {}

Window root()
{
    return 0;
}

Window window(const QWidget& widget)
{
    return static_cast<Window>(widget.winId());
}

Atom atom(const char*)
{
    return 0;
}

std::vector<std::uint32_t> property(Window, Atom, std::uint32_t)
{
    return {};
}

std::vector<std::uint32_t> property(Window, const char*, std::uint32_t)
{
    return {};
}

bool windowManagerRunning()
{
    return false;
}

Window frameWindow(Window)
{
    return 0;
}

QRect geometry(Window)
{
    return {};
}

QRect clientRect(Window)
{
    return {};
}

std::vector<Window> rootChildren()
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
    return std::nullopt;
}

std::optional<QMargins> visibleFrame(const QWidget&)
{
    return std::nullopt;
}

void watchCovering(QWidget&, std::function<void()>) {}

void watchFrame(QObject&, const QWidget&, std::function<void()>) {}

void skipTaskBar(QWidget&) {}

void requestFrameExtents(QWidget&) {}

QMargins announcedFrame(QWidget&)
{
    return {};
}

} // namespace zirazez::runtime::x11
