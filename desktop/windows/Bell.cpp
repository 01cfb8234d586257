// SPDX-License-Identifier: MIT
#include "desktop/Bell.h"

#include <QApplication>

namespace zirazez::desktop {

void ringBell(QWindow*)
{
    // Qt's Windows platform sounds the system's default alert (MessageBeep), as the sound
    // scheme of the user sets it.
    QApplication::beep();
}

} // namespace zirazez::desktop
