// SPDX-License-Identifier: MIT
// An ELF executable carries no version information of its own: the program takes the
// build's (desktop/VersionInfo.h).
#include "desktop/VersionInfo.h"

namespace zirazez::desktop {

std::optional<VersionInfo> programVersionInfo()
{
    return std::nullopt;
}

} // namespace zirazez::desktop
