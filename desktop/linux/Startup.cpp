// SPDX-License-Identifier: MIT
#include "desktop/Startup.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace zirazez::desktop {

namespace {

// Whether the program runs in GNOME's Wayland session with Xwayland at hand. There mutter
// draws no title bar for a Wayland client, and the one Qt draws itself offers maximise on a
// window of fixed size, lets the About window be minimised away from the calculator it
// disables, and gives the compositor a minimum and maximum size that leave out the title bar;
// nor can a Wayland client place its windows. Through Xwayland the window manager draws its
// own title bar with no maximise on the fixed windows and honours the program's placement.
bool isGnomeWaylandWithXwayland()
{
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return desktops.contains("GNOME") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

// The arguments that choose the window systems for GNOME's Wayland session. Qt keeps pointers
// to its arguments for the whole run.
char platformOption[] = "-platform";
char gnomePlatforms[] = "xcb;wayland";

} // namespace

StartArguments::StartArguments(int argc, char* argv[]) : m_arguments(argv, argv + argc)
{
    if (!userChosePlatform() && isGnomeWaylandWithXwayland()) {
        // Qt tries the window systems in turn: Wayland should Xwayland fail to connect.
        m_arguments.push_back(platformOption);
        m_arguments.push_back(gnomePlatforms);
    }
    m_count = static_cast<int>(m_arguments.size());
    m_arguments.push_back(nullptr);
}

bool StartArguments::userChosePlatform() const
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (const char* argument : m_arguments) {
        if (std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0)
            return true;
    }
    return false;
}

StartThreads::StartThreads() : m_fontconfig([] { FcInit(); }) {}

StartThreads::~StartThreads()
{
    if (m_fontconfig.joinable())
        m_fontconfig.join();
    if (m_sessionBus.joinable())
        m_sessionBus.join();
}

void StartThreads::applicationStarted()
{
    m_sessionBus = std::thread([] { QDBusConnection::sessionBus(); });
}

void StartThreads::waitForFonts()
{
    m_fontconfig.join();
}

} // namespace zirazez::desktop
