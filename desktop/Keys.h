// SPDX-License-Identifier: MIT
#pragma once

// The keys that the window systems report each in their own way.

class QKeyEvent;

namespace zirazez::desktop {

// Whether the key pressed is the numeric keypad's decimal key, whichever character the
// keyboard layout gives it ("." or ","). Qt reports it with the keypad modifier as "," or ".";
// the window system names it by its own key code, which this reads where Qt's report leaves
// the keypad out.
bool isKeypadDecimal(const QKeyEvent& event);

} // namespace zirazez::desktop
