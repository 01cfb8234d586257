// SPDX-License-Identifier: MIT
#pragma once

// The platform's part of the program's start: the choices about the platform, and the start of
// the platform's libraries, made before the application object exists and while it is made.
// The start-up object (app/Start.h) makes them in their place among the other steps.
//
// On the Linux desktop: the window system, chosen for the desktop (GNOME's Wayland session runs
// the program through Xwayland) unless the user chose one, and passed to Qt as an argument; the
// start of fontconfig on a thread of its own, before the application object; and the connection
// to the session bus on another thread, once the application object stands.

#include <thread>
#include <vector>

namespace zirazez::desktop {

// The command line that Qt's application object reads: the program's own, with the window
// system chosen for this desktop unless the user chose one, by QT_QPA_PLATFORM or -platform.
// The choice is an argument rather than QT_QPA_PLATFORM, so that programs started from this
// one, a web browser opened from the Readme, see the environment as the user set it.
class StartArguments
{
public:
    StartArguments(int argc, char* argv[]);
    // Qt keeps a reference to the count and the list for the whole run.
    StartArguments(const StartArguments&) = delete;
    StartArguments& operator=(const StartArguments&) = delete;

    int& count() { return m_count; }
    char** values() { return m_arguments.data(); }

private:
    bool userChosePlatform() const;

    std::vector<char*> m_arguments;
    int m_count = 0;
};

// Two parts of the start wait mostly on files and on other processes, and are begun on threads
// of their own, so that they overlap the rest of it instead of holding up the first frame:
// fontconfig reading its configuration and the caches of every installed font, while the
// application connects to the display; and the connection to the session bus, which the
// accessibility bridge asks for, and waits on, as soon as the first control of the window is
// named. Both libraries are safe to use from any thread, and both keep what the threads made
// for the rest of the program.
class StartThreads
{
public:
    // Begins fontconfig; made before the application object.
    StartThreads();
    // Waits for the session bus.
    ~StartThreads();
    StartThreads(const StartThreads&) = delete;
    StartThreads& operator=(const StartThreads&) = delete;

    // Begins the connection to the session bus; once the application object stands.
    void applicationStarted();
    // Waits for fontconfig: the windows' fonts need it, and Qt is not to begin reading it a
    // second time.
    void waitForFonts();

private:
    std::thread m_fontconfig;
    std::thread m_sessionBus;
};

} // namespace zirazez::desktop
