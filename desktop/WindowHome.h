// SPDX-License-Identifier: MIT
#pragma once

// What the desktop keeps for each window (desktop/WindowState.h), alike in every platform's
// home: the placement that watches the window until its frame is known, and the charge it holds
// of other windows. Each home defines both, and makes and destroys each in its own unit
// (Placement.cpp, InCharge.cpp); none while it has not been asked for.

#include "desktop/WindowState.h"

#include <memory>

namespace zirazez::desktop {

class FramePlacement;
class InCharge;

struct WindowState::Home
{
    struct Destroy
    {
        void operator()(FramePlacement* placement) const;
        void operator()(InCharge* inCharge) const;
    };
    std::unique_ptr<FramePlacement, Destroy> placement;
    std::unique_ptr<InCharge, Destroy> inCharge;
};

} // namespace zirazez::desktop
