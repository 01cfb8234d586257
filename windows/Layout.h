// SPDX-License-Identifier: MIT
#pragma once

// The shorthand that the windows' control tables are written in (runtime/Controls.h): the
// columns' types, the common kinds of control and the commands, and the values that most rows
// share, so that each row of a table reads as the design lists the control. A window's unit
// takes it with `using namespace layout;` and adds its own faces, kinds and parents.

#include "runtime/Controls.h"

namespace zirazez::layout {

using runtime::Control;
using runtime::Font;
using runtime::FontWeight;
using runtime::Kind;
using runtime::NoIndex;
using runtime::TabStop;

// The common kinds of control, and the command that runs a window's Click.
using runtime::Button;
using runtime::CancelButton;
using runtime::click;
using runtime::DefaultButton;
using runtime::Frame;
using runtime::Label;

// The window's own face.
inline constexpr Font Default = runtime::WindowFont;
// The parent of a control that stands in the window's client area.
inline constexpr QStringView InWindow{};
// Whether Tab stops at the control.
inline constexpr TabStop Stop = TabStop::Yes;
inline constexpr TabStop NoStop = TabStop::No;
// The system's ground, where a control has no colour of its own.
inline constexpr QRgb System = runtime::SystemGround;
// A control that runs no command.
inline constexpr runtime::Command None = nullptr;

} // namespace zirazez::layout
