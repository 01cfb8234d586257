// SPDX-License-Identifier: MIT
#pragma once

// The choices the program makes about the platform as it starts, in the order the start makes
// them.
//
// Before the application object exists: the window system, chosen for the desktop (GNOME's
// Wayland session runs the program through Xwayland) unless the user chose one, and passed to
// Qt as an argument; and the start of fontconfig on a thread of its own. Once the application
// object stands: the connection to the session bus on another thread, and the application-wide
// behaviour the windows rely on (menus that open at once). Before the first window is made, the
// fonts are ready. The windows' tests make the same application-wide choices through
// setApplicationBehaviour().

#include <thread>
#include <vector>

namespace zirazez::runtime {

// The command line that Qt's application object reads: the program's own, with the window
// system chosen for this desktop unless the user chose one, by QT_QPA_PLATFORM or -platform.
// The choice is an argument rather than QT_QPA_PLATFORM, so that programs started from this
// one, a web browser opened from the Readme, see the environment as the user set it.
class StartArguments
{
public:
    StartArguments(int argc, char* argv[]);
    // The list points into the object itself.
    StartArguments(const StartArguments&) = delete;
    StartArguments& operator=(const StartArguments&) = delete;

    int& count() { return m_count; }
    char** values() { return m_arguments.data(); }

private:
    bool userChosePlatform() const;

    char m_platformOption[10] = "-platform";
    char m_gnomePlatforms[12] = "xcb;wayland";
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

// The application-wide behaviour the windows rely on, set once the application object stands.
void setApplicationBehaviour();

} // namespace zirazez::runtime
