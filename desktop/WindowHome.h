// SPDX-License-Identifier: MIT
#pragma once

// What the desktop keeps for each window (desktop/WindowState.h), alike in every platform's
// home: the placement that watches the window until its frame is known, and the charge it holds
// of other windows. Each home derives its own of both from the shared part
// (desktop/FramePlacementBase.h, desktop/InChargeBase.h) and makes it in its own unit
// (Placement.cpp, InCharge.cpp); none while it has not been asked for.

#include "desktop/FramePlacementBase.h"
#include "desktop/InChargeBase.h"
#include "desktop/WindowState.h"

#include <memory>

namespace zirazez::desktop {

struct WindowState::Home
{
    std::unique_ptr<FramePlacementBase> placement;
    std::unique_ptr<InChargeBase> inCharge;
};

} // namespace zirazez::desktop
