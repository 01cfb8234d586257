// SPDX-License-Identifier: MIT
#pragma once

// The running program's own version information, where the platform keeps it in the
// executable file: on Windows its version resource, which Explorer's properties show too, so
// that the About window and Explorer tell the same. The resource is made from the same
// project version as the build's header (resources/windows/zirazez.rc.in). Where the
// executable carries none, as on Linux, there is nothing to read, and the program takes the
// information it was built with (runtime::ProgramInfo::fromProgram).

#include <QString>

#include <optional>

namespace zirazez::desktop {

struct VersionInfo
{
    QString productName;
    // What the program calls itself in a sentence (the resource's file description).
    QString title;
    // The file version's four numbers.
    quint16 major = 0;
    quint16 minor = 0;
    quint16 patch = 0;
    quint16 revision = 0;
};

// The executable's version information; none where the executable carries none. A value that
// the information lacks is empty.
std::optional<VersionInfo> programVersionInfo();

} // namespace zirazez::desktop
