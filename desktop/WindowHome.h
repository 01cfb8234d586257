// SPDX-License-Identifier: MIT
#pragma once

// What the desktop keeps for each window (desktop/WindowState.h), alike in every platform's
// home: the placement that watches the window until its frame is known, and the charge it holds
// of other windows. Each home defines the placement, and makes and destroys it in its own unit
// (Placement.cpp); the charge is each home's own, derived from the shared one
// (desktop/InChargeBase.h) and made by the home (InCharge.cpp). None while it has not been asked
// for.

#include "desktop/InChargeBase.h"
#include "desktop/WindowState.h"

#include <memory>

namespace zirazez::desktop {

class FramePlacement;

struct WindowState::Home
{
    struct Destroy
    {
        void operator()(FramePlacement* placement) const;
    };
    std::unique_ptr<FramePlacement, Destroy> placement;
    std::unique_ptr<InChargeBase> inCharge;
};

} // namespace zirazez::desktop
