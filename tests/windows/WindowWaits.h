// SPDX-License-Identifier: MIT
#pragma once

// Waiting for a window that a test has shown: until it is on the screen and, under a window
// manager, until its frame stands, both on the X server and as the program knows it. A window
// test that reads or places a window's frame waits with these first.

#include "desktop/Placement.h"
#include "tests/desktop/linux/X11Window.h"

#include <QTest>
#include <QWidget>

// Waits, under a window manager, until it has framed the window: it has put the window in a
// frame window of its own and, if it follows the desktop conventions, announced the frame's
// widths, and the program knows the frame (desktop::frameMargins). Without a window manager
// the window has no frame, and there is nothing to wait for.
[[nodiscard]] inline bool waitForFrame(const QWidget& window)
{
    if (!x11::windowManagerRunning())
        return true;
    return QTest::qWaitFor([&window] {
        const x11::Window client = x11::window(window);
        return x11::frameWindow(client) != client &&
               (!x11::followsConventions() || !x11::frameExtents(client).isNull()) &&
               !zirazez::desktop::frameMargins(window).isNull();
    });
}

// Waits until the window, just shown, is exposed and, under a window manager, framed.
[[nodiscard]] inline bool waitForShown(QWidget& window)
{
    return QTest::qWaitForWindowExposed(&window) && waitForFrame(window);
}
