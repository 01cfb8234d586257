// SPDX-License-Identifier: MIT
#include "runtime/ApplicationBehaviour.h"

#include <QApplication>

namespace zirazez::runtime {

void setApplicationBehaviour()
{
    // A menu that rolls or fades open takes no keys until it is fully shown, and the keys
    // typed meanwhile would go to the window behind it: menus open at once, so that a menu's
    // access key and the item's letter typed right after it choose the item.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
}

} // namespace zirazez::runtime
