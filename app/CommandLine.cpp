// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include "desktop/StartTexts.h"
#include "desktop/VersionInfo.h"
#include "runtime/ProgramInfo.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zirazez::app {

namespace {

using desktop::QtOption;

// The options of Qt's application object, as it takes them in Qt 6.4 to 6.8 on every platform:
// with one dash or two, and those that take a value with the value as the next argument,
// whatever it looks like. Qt takes a few of them also written with "=" and the value. The
// window system's own options (desktop::windowSystemOptions) are taken beside them.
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
};
// clang-format on

constexpr std::string_view Help = "Usage: zirazez [OPTION]...\n"
                                  "Opens the Zirazez formula calculator.\n"
                                  "\n"
                                  "  -h, --help             print this help and exit\n"
                                  "      --version          print the version and exit\n"
                                  "\n";

// The length that one of the options takes up of the argument list, itself and its value; 0
// when the argument is not the option.
int optionLength(const QtOption& option, std::string_view argument, bool hasNext)
{
    if (argument == option.name)
        return option.takesValue && hasNext ? 2 : 1;
    if (option.takesEquals && argument.starts_with(option.name) &&
        argument.substr(option.name.size()).starts_with('='))
        return 1;
    return 0;
}

// How many arguments one of Qt's options takes up, itself and its value; 0 for an argument that
// is none of Qt's options.
int qtOptionLength(std::string_view argument, bool hasNext)
{
    if (argument.size() < 2 || argument[0] != '-')
        return 0;
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    for (const QtOption& option : QtOptions) {
        if (const int length = optionLength(option, argument, hasNext))
            return length;
    }
    for (const QtOption& option : desktop::windowSystemOptions()) {
        if (const int length = optionLength(option, argument, hasNext))
            return length;
    }
    return 0;
}

int refuse(const char* what, std::string_view argument)
{
    const std::string line =
        "zirazez: " + std::string(what) + " '" + std::string(argument) + "' (see zirazez --help)\n";
    desktop::showAtStart(desktop::StartStream::Error, line);
    return 2;
}

// The version as the program carries it: its executable's own where the platform keeps it
// there (desktop/VersionInfo.h), so that it is the one the About window shows; else the build's.
std::string versionLine()
{
    std::array<unsigned, 4> version{build::VersionMajor, build::VersionMinor, build::VersionPatch,
                                    build::VersionRevision};
    if (const std::optional<desktop::VersionInfo> own = desktop::programVersionInfo())
        version = {own->major, own->minor, own->patch, own->revision};
    return "zirazez " + std::to_string(version[0]) + '.' + std::to_string(version[1]) + '.' +
           std::to_string(version[2]) + '.' + std::to_string(version[3]) + '\n';
}

} // namespace

std::optional<int> readCommandLine(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            desktop::showAtStart(desktop::StartStream::Output,
                                 std::string(Help) + std::string(desktop::qtOptionsHelp()));
            return EXIT_SUCCESS;
        }
        if (argument == "--version") {
            desktop::showAtStart(desktop::StartStream::Output, versionLine());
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
