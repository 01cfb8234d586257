// SPDX-License-Identifier: MIT
#include "desktop/FixedSize.h"

namespace zirazez::desktop {

// The window manager reads the fixed size from the size hints that Qt sets.
void giveFixedFrame(QWidget&) {}

} // namespace zirazez::desktop
