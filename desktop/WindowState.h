// SPDX-License-Identifier: MIT
#pragma once

// What the desktop keeps for one window of the program: the placement that watches the window
// until the window manager's frame is known (desktop/Placement.h) and the charge the window
// holds of others (desktop/InCharge.h). The window owns it, as a member, so that the state
// lives and dies with the window and is reached directly, never looked for among the widget's
// children. What it holds is the platform home's own: each home defines WindowState::Home, and
// the constructor and destructor with it.

#include <memory>

class QWidget;

namespace zirazez::desktop {

class WindowState
{
public:
    // For the window, which must outlive the state; nothing is asked of the window here, so it
    // may be made while the window itself is being made.
    explicit WindowState(QWidget& window);
    ~WindowState();
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;

    QWidget& window() const { return m_window; }

    // What the platform's home keeps for the window.
    struct Home;
    Home& home() const { return *m_home; }

private:
    QWidget& m_window;
    std::unique_ptr<Home> m_home;
};

} // namespace zirazez::desktop
