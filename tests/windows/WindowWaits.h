// SPDX-License-Identifier: MIT
#pragma once

// Waiting for a window that a test has shown: until it is on the screen and, under a window
// manager, until its frame stands, both on the X server and as the program knows it. A window
// test that reads or places a window's frame waits with these first.

#include "desktop/Placement.h"
#include "runtime/Forms.h"
#include "tests/desktop/linux/X11Window.h"

#include <QTest>
#include <QWidget>

// Waits, under a window manager, until it has framed the window: it has put the window in a
// frame window of its own and, if it follows the desktop conventions, announced the frame's
// widths, and the program knows the frame (desktop::frameMargins). Without a window manager
// the window has no frame, and there is nothing to wait for.
[[nodiscard]] inline bool waitForFrame(const QWidget& window)
{
#ifdef Q_OS_WIN
    // Windows reports the frame at once, and may change it as it first draws the window (Wine):
    // the window stands once the placement has seen the frame stay the same.
    const auto* form = dynamic_cast<const zirazez::runtime::Form*>(&window);
    return form == nullptr ||
           QTest::qWaitFor([form] { return !zirazez::desktop::beingPlaced(form->desktopState()); });
#else
    if (!x11::windowManagerRunning())
        return true;
    return QTest::qWaitFor([&window] {
        const x11::Window client = x11::window(window);
        return x11::frameWindow(client) != client &&
               (!x11::followsConventions() || !x11::frameExtents(client).isNull()) &&
               !zirazez::desktop::frameMargins(window).isNull();
    });
#endif
}

// A window's frame and outer rectangle, frame included, as the window system has them: on X11
// Qt's frame geometry, from the frame the window manager announces; on Windows the window's
// rectangle as Windows reports it (desktop::outerGeometry). Qt 6 on Windows leaves the side and
// bottom borders out of its frame geometry, taking them for the invisible borders that the
// desktop window manager of Windows 10 keeps; under Wine, which reports Windows 10 but draws
// those borders and keeps none, Qt's frame geometry is narrower than the window on the screen.
inline QMargins outerFrame(const QWidget& window)
{
#ifdef Q_OS_WIN
    return zirazez::desktop::frameMargins(window, zirazez::desktop::FrameEdge::FrameWindow);
#else
    return zirazez::desktop::frameMargins(window);
#endif
}

inline QRect outerRect(const QWidget& window)
{
#ifdef Q_OS_WIN
    return window.geometry().marginsAdded(outerFrame(window));
#else
    return window.frameGeometry();
#endif
}

// Moves the window so that its outer rectangle, as outerRect gives it, has its top left corner
// at the point: QWidget::move places Qt's frame geometry.
inline void moveOuter(QWidget& window, const QPoint& topLeft)
{
#ifdef Q_OS_WIN
    const QMargins frame = outerFrame(window);
    window.setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window.size()));
#else
    window.move(topLeft);
#endif
}

// Waits until the window, just shown, is exposed and, under a window manager, framed.
[[nodiscard]] inline bool waitForShown(QWidget& window)
{
    return QTest::qWaitForWindowExposed(&window) && waitForFrame(window);
}
