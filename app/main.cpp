// SPDX-License-Identifier: MIT
// Starts Zirazez: loads and shows the calculator window; the program ends when no window of
// it is loaded any more.

#include "runtime/Forms.h"
#include "runtime/Services.h"
#include "windows/FormMain.h"

#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QList>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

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
            noDisplay(reason(message));
        s_held.append(
            {type, context.file, context.line, context.function, context.category, message});
    }

    // Qt's first word on why the connection failed: the platform plugin's own (category
    // qt.qpa.*), else the first message held, else the fatal one. Other messages may come first:
    // Qt 6.8 says that it switches a locale that is not UTF-8 (POSIX, for a login without a
    // locale) to C.UTF-8.
    static QString reason(const QString& fatal)
    {
        for (const Held& held : s_held) {
            if (held.category.startsWith("qt.qpa."))
                return held.message;
        }
        return s_held.isEmpty() ? fatal : s_held.first().message;
    }

    // One line on stderr, with the reason why the connection failed.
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

// Whether the program runs in GNOME's Wayland session with Xwayland at hand. There mutter
// draws no title bar for a Wayland client, and the one Qt draws itself offers maximise on a
// window of fixed size, lets the About window be minimised away from the calculator it
// disables, and gives the compositor a minimum and maximum size that leave out the title bar;
// nor can a Wayland client place its windows. Through Xwayland the window manager draws its
// own title bar with no maximise on the fixed windows and honours the program's placement.
bool isGnomeWaylandWithXwayland()
{
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return desktops.contains("GNOME") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

// The command line that Qt's application object reads: the program's own, with the window
// system chosen for this desktop unless the user chose one, by QT_QPA_PLATFORM or -platform.
// The choice is an argument rather than QT_QPA_PLATFORM, so that programs started from this
// one, a web browser opened from the Readme, see the environment as the user set it.
class Arguments
{
public:
    Arguments(int argc, char* argv[]) : m_arguments(argv, argv + argc)
    {
        if (!userChosePlatform() && isGnomeWaylandWithXwayland()) {
            // Qt tries the window systems in turn: Wayland should Xwayland fail to connect.
            m_arguments.push_back(m_platformOption);
            m_arguments.push_back(m_gnomePlatforms);
        }
        m_count = static_cast<int>(m_arguments.size());
        m_arguments.push_back(nullptr);
    }
    // The list points into the object itself.
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    int& count() { return m_count; }
    char** values() { return m_arguments.data(); }

private:
    bool userChosePlatform() const
    {
        if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            return true;
        for (const char* argument : m_arguments) {
            if (std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0)
                return true;
        }
        return false;
    }

    char m_platformOption[10] = "-platform";
    char m_gnomePlatforms[12] = "xcb;wayland";
    std::vector<char*> m_arguments;
    int m_count = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    Arguments arguments(argc, argv);
    // Two parts of the start wait mostly on files and on other processes, and are begun on
    // threads of their own, so that they overlap the rest of it instead of holding up the
    // first frame: fontconfig reading its configuration and the caches of every installed
    // font, while the application connects to the display; and the connection to the session
    // bus, which the accessibility bridge asks for, and waits on, as soon as the first control
    // of the window is named. Both libraries are safe to use from any thread, and both keep
    // what the threads made for the rest of the program.
    std::thread fontconfig([] { FcInit(); });
    auto startMessages = std::make_unique<StartMessages>();
    QApplication app(arguments.count(), arguments.values());
    startMessages.reset();
    std::thread sessionBus([] { QDBusConnection::sessionBus(); });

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
    // The window's fonts need fontconfig; Qt is not to begin reading it a second time.
    fontconfig.join();
    forms.show<zirazez::FormMain>();

    const int status = QApplication::exec();
    sessionBus.join();
    // Windows unloaded during the last events are destroyed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
