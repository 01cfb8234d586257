// SPDX-License-Identifier: MIT
#include "desktop/Console.h"

#include "desktop/windows/StandardHandles.h"

#include <cstdio>

#include <io.h>
#include <windows.h>

namespace zirazez::desktop {

void reachConsole()
{
    const bool output = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool error = leadsSomewhere(STD_ERROR_HANDLE);
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The C library's streams are opened again on the console's output, which its handles
    // then name as well.
    if (!output && std::freopen("CONOUT$", "w", stdout) != nullptr)
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (!error && std::freopen("CONOUT$", "w", stderr) != nullptr)
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
}

} // namespace zirazez::desktop
