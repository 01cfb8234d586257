// SPDX-License-Identifier: MIT
// The start on Windows (desktop/Startup.h): Qt's Windows platform is the only window system,
// and the program's command line is passed on as it is. Under Wine the program sees the Unix
// environment (XDG_CURRENT_DESKTOP, WAYLAND_DISPLAY, DISPLAY), which says nothing about the
// Windows desktop it runs on and is not read. Nor is there a font configuration or a session
// bus to begin early: the font database is read by Qt from GDI, and accessibility goes
// through Windows' own interfaces.
#include "desktop/Startup.h"

namespace zirazez::desktop {

StartArguments::StartArguments(int argc, char* argv[]) : m_arguments(argv, argv + argc)
{
    m_count = static_cast<int>(m_arguments.size());
    m_arguments.push_back(nullptr);
}

StartThreads::StartThreads() = default;

StartThreads::~StartThreads() = default;

void StartThreads::applicationStarted() {}

void StartThreads::waitForFonts() {}

} // namespace zirazez::desktop
