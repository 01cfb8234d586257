// SPDX-License-Identifier: MIT
// The window in charge on Windows (desktop/InCharge.h). Windows keeps an owned window above its
// owner, so the window, transient for its owner, is never drawn under it; what is left is the
// activation of a disabled window, which Windows allows (a click on its task-bar button,
// Alt+Tab), handed on to the window, and the keyboard given back to the owner at the end: the
// charge that every home shares (desktop/InChargeBase.h), as it is.
#include "desktop/InCharge.h"

#include "desktop/InChargeBase.h"
#include "desktop/WindowHome.h"

namespace zirazez::desktop {

class InCharge : public InChargeBase
{
public:
    using InChargeBase::InChargeBase;
};

void WindowState::Home::Destroy::operator()(InCharge* inCharge) const
{
    delete inCharge;
}

void keepInCharge(WindowState& state, std::initializer_list<QWidget*> others)
{
    auto& inCharge = state.home().inCharge;
    inCharge.reset();
    inCharge.reset(new InCharge(state.window(), others));
}

} // namespace zirazez::desktop
