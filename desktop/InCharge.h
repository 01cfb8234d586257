// SPDX-License-Identifier: MIT
#pragma once

// A window that stays in charge of other windows of the program while it is open, as a modal
// dialog would, although it is not one: the other windows stay on the screen, disabled, and
// the window keeps the keyboard and stays above them, whatever the window manager does.

#include "desktop/WindowState.h"

#include <initializer_list>

class QWidget;

namespace zirazez::desktop {

// Keeps the window in charge of `others` from now on until it is hidden; the charge is kept in
// the window's state, and replaces one given before. Call it when the window is loaded, before
// `others` are disabled; the first of them is the owner, which gets the keyboard back when the
// window closes.
//
// - Activating one of the others (a click, Alt+Tab, the window manager) hands the activation,
//   and so the keyboard, to the window, restoring it first if it is iconified, so that a
//   disabled window is never left with nothing to click.
// - Should one of them come to be drawn over the window, under a window manager that does not
//   keep transient windows above their owners, the window is raised again.
// - Once the window is hidden, the owner is activated and the keyboard focus goes back to the
//   control that had it before, as a window manager would do, and as none does on a server
//   without one.
void keepInCharge(WindowState& window, std::initializer_list<QWidget*> others);

} // namespace zirazez::desktop
