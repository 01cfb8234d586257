// SPDX-License-Identifier: MIT
// The start's texts on Windows (desktop/StartTexts.h). Qt's Windows platform takes no options
// of its own beyond the application object's, and the window opens on the user's desktop, which
// is always there. A window program started from a console writes to it (desktop/Console.h);
// one that no console started shows the text in a message box, an error's with the error icon.
// When no window can be opened, Qt shows its own message box before its fatal message where no
// console window is open (its release builds), and the program's line then goes only to a
// stream that leads somewhere.
#include "desktop/StartTexts.h"

#include "desktop/Console.h"
#include "desktop/VersionInfo.h"
#include "desktop/windows/StandardHandles.h"

#include <QString>

#include <cstdio>

#include <windows.h>

namespace zirazez::desktop {

namespace {

constexpr std::string_view QtOptionsHelp =
    "Qt's options are taken as well, among them:\n"
    "  -style NAME            the widgets' style, such as Fusion or Windows\n";

} // namespace

std::span<const QtOption> windowSystemOptions()
{
    return {};
}

std::string_view qtOptionsHelp()
{
    return QtOptionsHelp;
}

QByteArray noWindowLine(const QString& reason)
{
    return "zirazez: cannot open a window: " + reason.toUtf8();
}

void showAtStart(StartStream stream, std::string_view text)
{
    reachConsole();
    const bool error = stream == StartStream::Error;
    if (leadsSomewhere(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) {
        std::FILE* file = error ? stderr : stdout;
        std::fwrite(text.data(), 1, text.size(), file);
        std::fflush(file);
        return;
    }
    // The box names the program as its file does; the text is UTF-8, its last line break
    // dropped.
    const std::optional<VersionInfo> info = programVersionInfo();
    const QString caption =
        info && !info->productName.isEmpty() ? info->productName : QStringLiteral("zirazez");
    QString message = QString::fromUtf8(text.data(), qsizetype(text.size()));
    while (message.endsWith(u'\n'))
        message.chop(1);
    MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(message.utf16()),
                reinterpret_cast<LPCWSTR>(caption.utf16()),
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

void showNoWindow(std::string_view line)
{
    reachConsole();
    if (leadsSomewhere(STD_ERROR_HANDLE) || GetConsoleWindow() != nullptr)
        showAtStart(StartStream::Error, line);
}

} // namespace zirazez::desktop
