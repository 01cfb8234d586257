// SPDX-License-Identifier: MIT
// Starts Zirazez: reads the command line, makes the start-up choices (runtime/Startup.h), and
// loads and shows the calculator window; the program ends when no window of it is loaded any
// more.

#include "app/CommandLine.h"
#include "runtime/Forms.h"
#include "runtime/QtTexts.h"
#include "runtime/Services.h"
#include "runtime/StartMessages.h"
#include "runtime/Startup.h"
#include "windows/FormMain.h"

#include <QApplication>

#include <memory>
#include <optional>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = zirazez::app::readCommandLine(argc, argv))
        return *status;
    zirazez::runtime::StartArguments arguments(argc, argv);
    zirazez::runtime::StartThreads threads;
    auto startMessages =
        std::make_unique<zirazez::runtime::StartMessages>(&zirazez::runtime::noDisplayLine);
    QApplication app(arguments.count(), arguments.values());
    startMessages.reset();
    threads.applicationStarted();
    zirazez::runtime::setApplicationBehaviour();
    zirazez::runtime::loadJapaneseQtTexts();

    // The id of the installed desktop entry and icon (packaging/CMakeLists.txt): Wayland
    // desktops find the window's name and icon through it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZIRAZEZ_DESKTOP_ID));
    // The end of the program is the windows' rule, not Qt's: a hidden Readme window is
    // still loaded, and unloading the last window ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    zirazez::runtime::Services services;
    zirazez::runtime::Forms forms(services);
    QObject::connect(&forms, &zirazez::runtime::Forms::allUnloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    threads.waitForFonts();
    forms.show<zirazez::FormMain>();

    const int status = QApplication::exec();
    // Windows unloaded during the last events are destroyed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
