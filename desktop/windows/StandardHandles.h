// SPDX-License-Identifier: MIT
#pragma once

// Whether one of the program's standard handles (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) leads
// somewhere: a console, a file or a pipe. A window program that a console started gets none;
// one whose output is redirected gets the file or the pipe. For the Windows home's console and
// start texts.

#include <windows.h>

namespace zirazez::desktop {

inline bool leadsSomewhere(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace zirazez::desktop
