// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include "desktop/Console.h"
#include "runtime/ProgramInfo.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zirazez::app {

namespace {

// Qt's options, as its application object takes them in Qt 6.4 to 6.8: with one dash or two,
// and those that take a value with the value as the next argument, whatever it looks like. Qt
// takes a few of them also written with "=" and the value.
struct QtOption
{
    std::string_view name;
    bool takesValue;
    bool takesEquals = false;
};

// clang-format off
constexpr std::array QtOptions{
    // The application object (QGuiApplication, QApplication).
    QtOption{"platform", true},          QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},     QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},   QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},      QtOption{"session", true},
    QtOption{"style", true, true},       QtOption{"stylesheet", true, true},
    QtOption{"reverse", false},          QtOption{"widgetcount", false},
    QtOption{"testability", false},      QtOption{"qmljsdebugger", true, true},
    // Obsolete: Qt takes them and does nothing.
    QtOption{"qdevel", false},           QtOption{"qdebug", false},
    // The X11 window system (xcb): -geometry, -title and -icon are the application object's
    // -qwindowgeometry, -qwindowtitle and -qwindowicon where xcb is the window system.
    QtOption{"display", true},           QtOption{"name", true},
    QtOption{"visual", true},            QtOption{"geometry", true},
    QtOption{"title", true},             QtOption{"icon", true},
    QtOption{"nograb", false},           QtOption{"dograb", false},
};
// clang-format on

constexpr const char* Help = "Usage: zirazez [OPTION]...\n"
                             "Opens the Zirazez formula calculator.\n"
                             "\n"
                             "  -h, --help             print this help and exit\n"
                             "      --version          print the version and exit\n"
                             "\n"
                             "Qt's options are taken as well, among them:\n"
                             "  -platform NAME         the window system: xcb (X11) or wayland\n"
                             "  -display DISPLAY       the X display to open the window on\n"
                             "  -style NAME            the widgets' style, such as Fusion\n"
                             "  -platformtheme NAME    the desktop theme Qt follows\n";

// How many arguments one of Qt's options takes up, itself and its value; 0 for an argument that
// is none of Qt's options.
int qtOptionLength(std::string_view argument, bool hasNext)
{
    if (argument.size() < 2 || argument[0] != '-')
        return 0;
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    for (const QtOption& option : QtOptions) {
        if (argument == option.name)
            return option.takesValue && hasNext ? 2 : 1;
        if (option.takesEquals && argument.starts_with(option.name) &&
            argument.substr(option.name.size()).starts_with('='))
            return 1;
    }
    return 0;
}

int refuse(const char* what, std::string_view argument)
{
    desktop::reachConsole();
    std::fprintf(stderr, "zirazez: %s '%.*s' (see zirazez --help)\n", what,
                 static_cast<int>(argument.size()), argument.data());
    return 2;
}

} // namespace

std::optional<int> readCommandLine(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            desktop::reachConsole();
            std::fputs(Help, stdout);
            return EXIT_SUCCESS;
        }
        if (argument == "--version") {
            desktop::reachConsole();
            std::printf("zirazez %u.%u.%u.%u\n", build::VersionMajor, build::VersionMinor,
                        build::VersionPatch, build::VersionRevision);
            return EXIT_SUCCESS;
        }
        const int length = qtOptionLength(argument, i + 1 < argc);
        if (length > 0) {
            i += length - 1;
            continue;
        }
        return refuse(argument.starts_with('-') ? "unknown option" : "unexpected argument",
                      argument);
    }
    return std::nullopt;
}

} // namespace zirazez::app
