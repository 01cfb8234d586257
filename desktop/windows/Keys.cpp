// SPDX-License-Identifier: MIT
#include "desktop/Keys.h"

#include <QKeyEvent>

#include <windows.h>

namespace zirazez::desktop {

bool isKeypadDecimal(const QKeyEvent& event)
{
    // Qt's Windows platform gives the key's virtual-key code as the native virtual key: the
    // keypad's decimal key is VK_DECIMAL, or VK_SEPARATOR on the layouts that have it.
    if (event.nativeVirtualKey() == VK_DECIMAL || event.nativeVirtualKey() == VK_SEPARATOR)
        return true;
    return event.modifiers().testFlag(Qt::KeypadModifier) &&
           (event.key() == Qt::Key_Comma || event.key() == Qt::Key_Period);
}

} // namespace zirazez::desktop
