// SPDX-License-Identifier: MIT
#include "app/Start.h"

#include "desktop/StartTexts.h"
#include "runtime/ApplicationBehaviour.h"
#include "runtime/QtTexts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace zirazez::app {

// The steps in the order of app/Start.h.
Start::Start(int argc, char* argv[])
    : m_arguments(argc, argv), // 1
      m_threads()              // 2: fontconfig begins
{
    m_messages.emplace(&desktop::noWindowLine);                       // 3
    m_application.emplace(m_arguments.count(), m_arguments.values()); // 4
    m_messages.reset();
    m_threads.applicationStarted();
    runtime::setApplicationBehaviour();
    runtime::loadJapaneseQtTexts();
    // The id of the installed desktop entry and icon (packaging/CMakeLists.txt): Wayland
    // desktops find the window's name and icon through it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZIRAZEZ_DESKTOP_ID));
    // The end of the program is the windows' rule, not Qt's: a hidden Readme window is
    // still loaded, and unloading the last window ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    m_services.emplace(); // 5
    m_forms.emplace(*m_services);
    QObject::connect(&*m_forms, &runtime::Forms::allUnloaded, &*m_application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    m_threads.waitForFonts(); // 6
}

int Start::run()
{
    const int status = QApplication::exec();
    // Windows unloaded during the last events are destroyed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

} // namespace zirazez::app
