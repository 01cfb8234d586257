// SPDX-License-Identifier: MIT
#pragma once

// The program's start, in one object. Every start-up step whose order matters is made here, in
// the order it must come; the members that hold what the steps make are declared in the same
// order, so that they end in the reverse one.
//
//  1. Qt's command line, with the window system chosen for the desktop unless the user chose
//     one (desktop/Startup.h): before the application object, which reads it.
//  2. fontconfig begins on a thread of its own, before the application object, so that it
//     reads its configuration and the font caches while the application connects to the display.
//  3. Qt's messages are held back (runtime/StartMessages.h) while the application object
//     connects to the window system: a missing display is told in one line, in the platform's
//     terms (desktop/StartTexts.h).
//  4. The application object. Once it stands: the held messages go on; the session bus is
//     connected on a thread of its own, as the accessibility bridge waits on it as soon as the
//     first control is named; the application-wide behaviour is set and Qt's Japanese texts are
//     installed, before any window is made; the desktop file name and the windows' rule for the
//     end of the run.
//  5. The services and the registry of windows, which ends the run when no window is loaded.
//  6. fontconfig is waited for: the first window's fonts need it, and Qt is not to begin
//     reading it a second time.
//
// At the end the windows go first, then the application object, and last the session bus's
// thread is waited for.

#include "desktop/Startup.h"
#include "runtime/Forms.h"
#include "runtime/Services.h"
#include "runtime/StartMessages.h"

#include <QApplication>

#include <optional>

namespace zirazez::app {

class Start
{
public:
    // Makes the steps 1 to 6; the first window is the caller's to show.
    Start(int argc, char* argv[]);
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    runtime::Forms& forms() { return *m_forms; }

    // Runs the windows' events until the last window is unloaded; the program's exit status.
    int run();

private:
    desktop::StartArguments m_arguments;
    desktop::StartThreads m_threads;
    std::optional<runtime::StartMessages> m_messages;
    std::optional<QApplication> m_application;
    std::optional<runtime::Services> m_services;
    std::optional<runtime::Forms> m_forms;
};

} // namespace zirazez::app
