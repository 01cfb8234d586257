// SPDX-License-Identifier: MIT
#include "desktop/Keys.h"

#include <QKeyEvent>

namespace zirazez::desktop {

bool isKeypadDecimal(const QKeyEvent& event)
{
    // The X11 and Wayland platforms give the key's keysym (X11's keysymdef.h) as the native
    // virtual key: KP_Separator or KP_Decimal.
    constexpr quint32 KeysymKpSeparator = 0xffac;
    constexpr quint32 KeysymKpDecimal = 0xffae;
    if (event.nativeVirtualKey() == KeysymKpSeparator ||
        event.nativeVirtualKey() == KeysymKpDecimal)
        return true;
    return event.modifiers().testFlag(Qt::KeypadModifier) &&
           (event.key() == Qt::Key_Comma || event.key() == Qt::Key_Period);
}

} // namespace zirazez::desktop
