// SPDX-License-Identifier: MIT
// Starts Zirazez: reads the command line, makes the start-up choices (runtime/Startup.h), and
// loads and shows the calculator window; the program ends when no window of it is loaded any
// more.

#include "app/CommandLine.h"
#include "runtime/Forms.h"
#include "runtime/Services.h"
#include "runtime/Startup.h"
#include "windows/FormMain.h"

#include <QApplication>
#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// What Qt says while the application object connects to the window system. Qt ends the
// program with a fatal message when no platform plugin can start, which on a desktop means
// that there is no display to connect to; its own report of that is several lines and an
// abort. StartMessages holds Qt's messages back while the connection is made: a fatal one
// becomes one line of our own and the exit status 1, and once the connection stands the held
// messages go on to the handler that was there before, as if they had never been held.
class StartMessages
{
public:
    StartMessages() { s_previous = qInstallMessageHandler(&StartMessages::hold); }
    ~StartMessages()
    {
        qInstallMessageHandler(s_previous);
        for (const Held& held : s_held) {
            const QMessageLogContext context(held.file.constData(), held.line,
                                             held.function.constData(), held.category.constData());
            s_previous(held.type, context, held.message);
        }
        s_held.clear();
    }

    StartMessages(const StartMessages&) = delete;
    StartMessages& operator=(const StartMessages&) = delete;

private:
    struct Held
    {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString message;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtFatalMsg)
            noDisplay(s_held.isEmpty() ? message : s_held.first().message);
        s_held.append(
            {type, context.file, context.line, context.function, context.category, message});
    }

    // One line on stderr, with Qt's first word on why the connection failed.
    [[noreturn]] static void noDisplay(const QString& reason)
    {
        const QByteArray x11 = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        if (x11.isEmpty() && wayland.isEmpty()) {
            std::fputs("zirazez: no display: set DISPLAY or WAYLAND_DISPLAY\n", stderr);
        } else {
            const QByteArray display =
                x11.isEmpty() ? "WAYLAND_DISPLAY=" + wayland : "DISPLAY=" + x11;
            const QByteArray why = reason.section(QLatin1Char('\n'), 0, 0).trimmed().toLocal8Bit();
            std::fprintf(stderr, "zirazez: cannot open a window on %s: %s\n", display.constData(),
                         why.constData());
        }
        std::fflush(stderr);
        // Nothing is open yet that would need closing, and the half-made application object
        // must not be destroyed.
        std::_Exit(EXIT_FAILURE);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<Held> s_held;
};

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = zirazez::app::readCommandLine(argc, argv))
        return *status;
    zirazez::runtime::StartArguments arguments(argc, argv);
    zirazez::runtime::StartThreads threads;
    auto startMessages = std::make_unique<StartMessages>();
    QApplication app(arguments.count(), arguments.values());
    startMessages.reset();
    threads.applicationStarted();
    zirazez::runtime::setApplicationBehaviour();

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
