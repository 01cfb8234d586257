// SPDX-License-Identifier: MIT
#include "desktop/Console.h"

namespace zirazez::desktop {

// Every program started from a terminal has its standard streams there already.
void reachConsole() {}

} // namespace zirazez::desktop
