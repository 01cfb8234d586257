// SPDX-License-Identifier: MIT
#include "desktop/TaskBar.h"

#include "desktop/linux/X11.h"

namespace zirazez::desktop {

void skipTaskBar(QWidget& window)
{
    // Qt's tool windows would skip the task bar as well, but they stay above the other
    // windows and have no minimise or maximise button.
    x11::skipTaskBar(window);
}

} // namespace zirazez::desktop
