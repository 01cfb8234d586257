// SPDX-License-Identifier: MIT
#pragma once

// Dead keys and Compose (Multi_key) sequences for a control that takes no input method.
//
// A control that refuses input methods would get a dead key's empty press and then the next key
// as typed (a German `^` and Space give a bare space), as Qt composes only in controls that take
// input-method text. The composer gives such a control the same keys as any text box of the
// desktop: it follows each key typed into the control by its keysym, which the X11 and Wayland
// platforms of Qt both report as the key event's native virtual key, hands it to the desktop's
// compose table (desktop/Compose.h), holds back the keys of a sequence and types the text it
// composes. A sequence that a command interrupts (Enter, an access key, a click, the focus
// leaving the control) is dropped. This is the driver; the decision is the table's.

class QWidget;

namespace zirazez::runtime {

class Form;

// Composes the keys typed into the widget, a control of the window, with the desktop's compose
// table, read when the first key arrives. Does nothing in a build without libxkbcommon, or
// when there is no table.
//
// The window hands the composer its events before it looks at a key itself
// (Form::watchEvents), so that Enter or an access key typed in the middle of a sequence, which
// the window takes as a command, ends the sequence as well.
void composeKeysIn(Form& window, QWidget& widget);

} // namespace zirazez::runtime
