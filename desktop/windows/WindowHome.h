// SPDX-License-Identifier: MIT
#pragma once

// What the Windows desktop keeps for each window (desktop/WindowState.h): the placement that
// watches the window until it has been shown with its frame, and the charge it holds of other
// windows. Each part is made and destroyed by its own unit (Placement.cpp, InCharge.cpp); none
// while it has not been asked for.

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
