// SPDX-License-Identifier: MIT
#pragma once

// What the program says at its start that belongs to the platform, and where it says it.
//
// The command line (app/CommandLine.cpp) takes the options of Qt's application object on every
// platform, and beside them those of the window system that Qt has on this one; its help names
// Qt's options in the platform's terms, and a window that cannot be opened is told in them too
// (runtime/StartMessages.h): the X display and the Wayland display on Linux, neither on
// Windows.
//
// The text goes to the program's standard streams, reaching the console that started it
// (desktop/Console.h); a Windows program that no console started, as from Explorer or a
// shortcut, has none, and shows the text in a message box instead, as Windows programs do.

#include <QByteArray>

#include <span>
#include <string_view>

class QString;

namespace zirazez::desktop {

// One of Qt's options: its name without the dash, whether the next argument is its value, and
// whether Qt takes the value also written with "=" after the name.
struct QtOption
{
    std::string_view name;
    bool takesValue;
    bool takesEquals = false;
};

// The window system's own options that Qt takes on this platform (X11's -display, -title, ...).
std::span<const QtOption> windowSystemOptions();

// The help's part on Qt's options, in lines that each end in a line break.
std::string_view qtOptionsHelp();

// The one line, without its line break, that says why no window can be opened, with Qt's
// reason.
QByteArray noWindowLine(const QString& reason);

enum class StartStream { Output, Error };

// Shows a text of the start (the help, the version, a refused argument) on the stream, or where
// the program has none, as the platform shows a program's message.
void showAtStart(StartStream stream, std::string_view text);

// Shows the line that says why no window can be opened as showAtStart shows an error, except
// where Qt has already shown a message box of its own for it: Qt for Windows shows one when no
// console window is open, and the user is not told twice.
void showNoWindow(std::string_view line);

} // namespace zirazez::desktop
