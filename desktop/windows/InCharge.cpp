// SPDX-License-Identifier: MIT
// The window in charge on Windows (desktop/InCharge.h). Windows keeps an owned window above its
// owner, so the window, transient for its owner, is never drawn under it; what is left is the
// activation of a disabled window, which Windows allows (a click on its task-bar button,
// Alt+Tab), handed on to the window, and the keyboard given back to the owner at the end: the
// charge that every home shares (desktop/InChargeBase.h), as it is.
#include "desktop/InChargeBase.h"

namespace zirazez::desktop {

std::unique_ptr<InChargeBase> makeInCharge(QWidget& window, std::initializer_list<QWidget*> others)
{
    return std::make_unique<InChargeBase>(window, others);
}

} // namespace zirazez::desktop
