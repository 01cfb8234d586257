// SPDX-License-Identifier: MIT
// The start's texts on the Linux desktop (desktop/StartTexts.h): X11's options, which Qt's xcb
// platform takes, and the displays of X11 and Wayland; every program there has its standard
// streams.
#include "desktop/StartTexts.h"

#include "desktop/Console.h"

#include <QString>

#include <array>
#include <cstdio>

namespace zirazez::desktop {

namespace {

// -geometry, -title and -icon are the application object's -qwindowgeometry, -qwindowtitle and
// -qwindowicon where xcb is the window system.
// clang-format off
constexpr std::array X11Options{
    QtOption{"display", true},           QtOption{"name", true},
    QtOption{"visual", true},            QtOption{"geometry", true},
    QtOption{"title", true},             QtOption{"icon", true},
    QtOption{"nograb", false},           QtOption{"dograb", false},
};
// clang-format on

constexpr std::string_view QtOptionsHelp =
    "Qt's options are taken as well, among them:\n"
    "  -platform NAME         the window system: xcb (X11) or wayland\n"
    "  -display DISPLAY       the X display to open the window on\n"
    "  -style NAME            the widgets' style, such as Fusion\n"
    "  -platformtheme NAME    the desktop theme Qt follows\n";

} // namespace

std::span<const QtOption> windowSystemOptions()
{
    return X11Options;
}

std::string_view qtOptionsHelp()
{
    return QtOptionsHelp;
}

QByteArray noWindowLine(const QString& reason)
{
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty())
        return "zirazez: no display: set DISPLAY or WAYLAND_DISPLAY";
    const QByteArray display = x11.isEmpty() ? "WAYLAND_DISPLAY=" + wayland : "DISPLAY=" + x11;
    return "zirazez: cannot open a window on " + display + ": " + reason.toLocal8Bit();
}

void showAtStart(StartStream stream, std::string_view text)
{
    reachConsole();
    std::FILE* file = stream == StartStream::Output ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

void showNoWindow(std::string_view line)
{
    showAtStart(StartStream::Error, line);
}

} // namespace zirazez::desktop
