// SPDX-License-Identifier: MIT
#include "desktop/WindowState.h"

#include "desktop/WindowHome.h"

namespace zirazez::desktop {

WindowState::WindowState(QWidget& window) : m_window(window), m_home(std::make_unique<Home>()) {}

// Defaulted here, where Home is complete, because unique_ptr cannot delete the type the header
// only declares.
WindowState::~WindowState() = default;

} // namespace zirazez::desktop
