// SPDX-License-Identifier: MIT
// The windows as a native Wayland client, under a headless compositor that
// scripts/with-wayland.sh starts (scripts/check-wayland.sh runs this under several): the
// titles, the fixed windows' sizes and the maximise they do not offer, the About window as a
// child of the calculator and, where the compositor takes it, its modal dialog that keeps the
// activation, the Readme that opens with the guide and closes with the calculator,
// a formula typed and evaluated, the bell of a formula that cannot be evaluated rung as the
// program rings it, and not one warning on the way. Where the compositor can be asked what it
// made of the windows (kwin through its scripting, sway through its IPC) its own view is
// checked as well.

#include "runtime/Forms.h"
#include "tests/windows/TestServices.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"
#include "windows/FormVersion.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTextBrowser>
#include <QVersionNumber>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

using zirazez::FormBrowser;
using zirazez::FormMain;
using zirazez::FormVersion;

namespace {

// A window as the compositor sees it. What a compositor does not tell stays unset.
struct SeenWindow
{
    QString title;
    std::optional<bool> maximizable;
    std::optional<QString> parentTitle;
    std::optional<bool> modal;
    std::optional<bool> active;
};

// Every message Qt and the program print while the test runs.
QStringList& messages()
{
    static QStringList list;
    return list;
}
QtMessageHandler previousHandler = nullptr;

// Qt 6.8's text-input-v3 support warns whenever the compositor says the keyboard focus left a
// surface that the client has destroyed by then, which the client sees as no surface at all:
// mutter does so as a window closes, for every Qt 6.8 program. That warning, and nothing else,
// is Qt's own and tolerated.
bool leaveOfDestroyedSurface(const QMessageLogContext& context, const QString& message)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^virtual void QtWaylandClient::QWaylandTextInputv3::zwp_text_input_v3_leave)"
        R"(\(wl_surface\*\) Got leave event for surface 0x0 focused surface 0x[0-9a-f]+$)"));
    return qstrcmp(context.category, "qt.qpa.wayland.textinput") == 0 &&
           pattern.match(message).hasMatch();
}

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // QTest's own output goes through the handler as debug and info messages.
    if (type != QtDebugMsg && type != QtInfoMsg && !leaveOfDestroyedSurface(context, message))
        messages().append(message);
    previousHandler(type, context, message);
}

QString compositor()
{
    return qEnvironmentVariable("ZIRAZEZ_COMPOSITOR");
}

// The major version of the kwin that answered last: 5 or 6, 0 before it has answered.
int& kwinGeneration()
{
    static int generation = 0;
    return generation;
}

// kwin's view: a script that kwin runs prints each window as one line of JSON to kwin's own
// output, which scripts/with-wayland.sh keeps in a file. kwin 6 lists the windows by
// windowList() and names the active one activeWindow, kwin 5 clientList() and activeClient.
// Given a title, the script first activates the window of that title, as a click on it or
// the task bar would.
std::optional<std::vector<SeenWindow>> kwinWindows(const QString& activate = {})
{
    static int run = 0;
    const QString marker = QStringLiteral("zirazez-windows-%1").arg(++run);
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/zirazez-XXXXXX.js"));
    if (!script.open())
        return std::nullopt;
    script.write(
        QStringLiteral(
            R"(var six = workspace.windowList !== undefined;
var list = six ? workspace.windowList() : workspace.clientList();
var wanted = %2;
for (var i = 0; i < list.length; ++i) {
    if (wanted.length > 0 && list[i].caption === wanted[0]) {
        if (six)
            workspace.activeWindow = list[i];
        else
            workspace.activeClient = list[i];
    }
}
for (var i = 0; i < list.length; ++i) {
    var w = list[i];
    print("%1 " + JSON.stringify({title: w.caption, maximizable: w.maximizable,
        parent: w.transientFor ? w.transientFor.caption : "", modal: w.modal,
        active: w.active}));
}
print("%1 end " + (six ? 6 : 5));
)")
            .arg(marker, QString::fromUtf8(
                             QJsonDocument(activate.isEmpty() ? QJsonArray() : QJsonArray{activate})
                                 .toJson(QJsonDocument::Compact)))
            .toUtf8());
    script.close();

    QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                             QStringLiteral("org.kde.kwin.Scripting"));
    const QDBusReply<int> loaded =
        scripting.call(QStringLiteral("loadScript"), script.fileName(), marker);
    if (!loaded.isValid())
        return std::nullopt;
    scripting.call(QStringLiteral("start"));

    QFile log(qEnvironmentVariable("ZIRAZEZ_COMPOSITOR_LOG"));
    const QByteArray prefix = "js: " + marker.toUtf8() + ' ';
    std::optional<std::vector<SeenWindow>> seen;
    // A script started while a client is still connecting may never run: it is given up after
    // a second, and the caller asks again.
    for (QDeadlineTimer deadline(1000); !seen && !deadline.hasExpired(); QTest::qWait(20)) {
        if (!log.open(QIODevice::ReadOnly))
            break;
        std::vector<SeenWindow> windows;
        for (const QByteArray& line : log.readAll().split('\n')) {
            if (!line.startsWith(prefix))
                continue;
            const QByteArray item = line.mid(prefix.size());
            if (item.startsWith("end ")) {
                seen = windows;
                kwinGeneration() = item.mid(4).toInt();
                break;
            }
            const QJsonObject object = QJsonDocument::fromJson(item).object();
            windows.push_back({object[u"title"].toString(), object[u"maximizable"].toBool(),
                               object[u"parent"].toString(), object[u"modal"].toBool(),
                               object[u"active"].toBool()});
        }
        log.close();
    }
    scripting.call(QStringLiteral("unloadScript"), marker);
    return seen;
}

void collectSway(const QJsonObject& node, std::vector<SeenWindow>& windows)
{
    if (node.contains(u"app_id"))
        windows.push_back({node[u"name"].toString(), std::nullopt, std::nullopt, std::nullopt,
                           node[u"focused"].toBool()});
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node[QLatin1String(children)].toArray())
            collectSway(child.toObject(), windows);
    }
}

// sway's view: its tree of windows over its IPC.
std::optional<std::vector<SeenWindow>> swayWindows()
{
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"),
                  {QStringLiteral("-t"), QStringLiteral("get_tree"), QStringLiteral("--raw")});
    if (!swaymsg.waitForFinished(5000) || swaymsg.exitCode() != 0)
        return std::nullopt;
    std::vector<SeenWindow> windows;
    collectSway(QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object(), windows);
    return windows;
}

// The compositor's view of the program's windows; none from a compositor that cannot be asked.
std::optional<std::vector<SeenWindow>> compositorWindows()
{
    if (compositor() == u"kwin")
        return kwinWindows();
    if (compositor() == u"sway")
        return swayWindows();
    return std::nullopt;
}

bool askable()
{
    return compositor() == u"kwin" || compositor() == u"sway";
}

const SeenWindow* findTitled(const std::vector<SeenWindow>& windows, const QString& title)
{
    for (const SeenWindow& window : windows) {
        if (window.title == title)
            return &window;
    }
    return nullptr;
}

// Waits, for ten seconds at most, until the compositor's view satisfies the check.
template <class Check>
bool compositorShows(Check check)
{
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QTest::qWait(50)) {
        const std::optional<std::vector<SeenWindow>> windows = compositorWindows();
        if (windows && check(*windows))
            return true;
    }
    return false;
}

QString describe(const std::optional<std::vector<SeenWindow>>& windows)
{
    if (!windows)
        return QStringLiteral("(the compositor did not answer)");
    QStringList lines;
    for (const SeenWindow& window : *windows) {
        lines << QStringLiteral("\"%1\" maximizable %2 parent \"%3\" modal %4 active %5")
                     .arg(window.title)
                     .arg(window.maximizable.value_or(false))
                     .arg(window.parentTitle.value_or(QString()))
                     .arg(window.modal.value_or(false))
                     .arg(window.active.value_or(false));
    }
    return lines.join(QStringLiteral("; "));
}

// What a fixed window tells the compositor: a minimum and a maximum size equal to its size,
// and no maximise button.
void verifyFixed(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    QVERIFY(handle != nullptr);
    QCOMPARE(handle->minimumSize(), window.size());
    QCOMPARE(handle->maximumSize(), window.size());
    QVERIFY2(!handle->flags().testFlag(Qt::WindowMaximizeButtonHint),
             qPrintable(window.objectName()));
}

} // namespace

class WaylandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == u"wayland",
                 qPrintable(QStringLiteral("the platform is %1; the test runs under a Wayland "
                                           "compositor, through scripts/with-wayland.sh")
                                .arg(QGuiApplication::platformName())));
        if (compositor() == u"kwin")
            QVERIFY(QDBusConnection::sessionBus().isConnected());
        previousHandler = qInstallMessageHandler(&recordMessage);
    }

    void init()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(QFile::copy(QFINDTESTDATA("../../resources/readme.htm"),
                            m_folder.filePath(QStringLiteral("readme.htm"))) ||
                QFile::exists(m_folder.filePath(QStringLiteral("readme.htm"))));
        m_session = std::make_unique<Session>(infoWithFolder(m_folder.path()));
    }

    void cleanup()
    {
        m_session.reset();
        // A window of the last test may still be on the compositor's screen.
        if (askable())
            QVERIFY(compositorShows([](const auto& windows) { return windows.empty(); }));
    }

    // The calculator and the About window, each of a fixed size with no maximise, the About
    // window a child of the calculator.
    void fixedWindowsAndTheirParent()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.windowTitle(), QStringLiteral("Zirazez"));
        verifyFixed(main);

        m_session->forms.show<FormVersion>();
        auto* version = m_session->forms.find<FormVersion>();
        QVERIFY(version != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(version));
        QCOMPARE(version->windowTitle(), QStringLiteral("バージョン情報"));
        verifyFixed(*version);
        QCOMPARE(version->windowHandle()->transientParent(), main.windowHandle());
        QVERIFY(!main.isEnabled());

        if (!askable())
            return;
        std::optional<std::vector<SeenWindow>> last;
        const bool shown = compositorShows([&last](const std::vector<SeenWindow>& windows) {
            last = windows;
            const SeenWindow* calculator = findTitled(windows, QStringLiteral("Zirazez"));
            const SeenWindow* about = findTitled(windows, QStringLiteral("バージョン情報"));
            return calculator != nullptr && about != nullptr &&
                   calculator->maximizable.value_or(false) == false &&
                   about->maximizable.value_or(false) == false &&
                   about->parentTitle.value_or(QStringLiteral("Zirazez")) == u"Zirazez";
        });
        QVERIFY2(shown, qPrintable(describe(last)));
    }

    // The Readme window opens from the Help menu with the guide in it, and closes with the
    // calculator.
    void readmeOpensAndClosesWithCalculator()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        control<QAction>(main, QStringLiteral("MnuReadme")).trigger();
        FormBrowser* browser = m_session->forms.find<FormBrowser>();
        QVERIFY(browser != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(browser));
        const auto& view = control<QTextBrowser>(*browser, QStringLiteral("WebBrowser"));
        QVERIFY(view.source().isLocalFile());
        // The guide itself, not the program's message that it is missing.
        QCOMPARE(view.documentTitle(), QStringLiteral("Zirazez の使い方"));
        if (askable()) {
            QVERIFY(compositorShows([](const auto& windows) {
                return findTitled(windows, QStringLiteral("Readme")) != nullptr;
            }));
        }

        control<QAction>(main, QStringLiteral("MnuClose")).trigger();
        QVERIFY(!m_session->forms.anyLoaded());
        QCOMPARE(m_session->ended.count(), 1);
        destroyUnloaded();
        QCOMPARE(browserWindowCount(), 0);
        if (askable()) {
            std::optional<std::vector<SeenWindow>> last;
            const bool gone = compositorShows([&last](const std::vector<SeenWindow>& windows) {
                last = windows;
                return windows.empty();
            });
            QVERIFY2(gone, qPrintable(describe(last)));
        }
    }

    // A formula typed into the calculator, evaluated by Enter and stored by Alt+M.
    void evaluation()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Keys come to the window that has the keyboard focus, which a compositor gives only
        // where it has a keyboard: weston's headless backend has no seat at all (and Qt's
        // Wayland plugin would follow a null seat when the text box asks for an on-screen
        // keyboard), and headless mutter gives no window the focus.
        if (!QTest::qWaitFor([&main] { return main.isActiveWindow(); }, 2000))
            QSKIP("the compositor gives no window the keyboard focus");
        typeKeys(main, {QStringLiteral("12.5*(3+4)^2"), QStringLiteral("<Return>")});
        const auto& output = control<QLabel>(main, QStringLiteral("LblOutput"));
        QCOMPARE(output.text(), QStringLiteral("612.5"));
        typeKeys(main, {QStringLiteral("<Alt+M>")});
        QCOMPARE(control<QLabel>(main, QStringLiteral("LblMemory")).text(),
                 QStringLiteral("612.5"));
    }

    // "＝" on a formula that cannot be evaluated shows "Input Error " and rings the bell as the
    // program does, through the runtime's bell: the compositor's or the sound theme's.
    // scripts/check-wayland.sh runs this function alone under each compositor, tracing the
    // protocol and with a sound server of its own, and checks that the bell reached one of
    // them; the time waited lets the sound theme's bell play to its end.
    void bell()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        m_session->services.sounded = true;
        control<QPlainTextEdit>(main, QStringLiteral("TxtInput"))
            .setPlainText(QStringLiteral("1+"));
        control<QPushButton>(main, QStringLiteral("CmdExec")).click();
        QCOMPARE(control<QLabel>(main, QStringLiteral("LblOutput")).text(),
                 QStringLiteral("Input Error "));
        QCOMPARE(m_session->services.beeps, 1);
        QTest::qWait(1000);
    }

    // The About window is a modal dialog of the calculator to a compositor that Qt can tell so,
    // through xdg-dialog (from Qt 6.8 on; kwin 6 and mutter 48 take it): activating the
    // calculator, as a click on it or on its task-bar entry does, leaves the activation with
    // the About window. kwin is the compositor that can be asked here to activate a window.
    void aboutKeepsActivation()
    {
        if (compositor() != u"kwin")
            QSKIP("only kwin can be asked here to activate a window");
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));
        QTRY_VERIFY(version.isActiveWindow());
        QVERIFY(compositorShows([](const std::vector<SeenWindow>& windows) {
            return findTitled(windows, QStringLiteral("バージョン情報")) != nullptr;
        }));
        if (QLibraryInfo::version() < QVersionNumber(6, 8) || kwinGeneration() < 6)
            QSKIP("Qt before 6.8 and kwin 5 know no xdg-dialog: activating the calculator "
                  "leaves the calculator active");

        std::optional<std::vector<SeenWindow>> last;
        const bool modal = compositorShows([&last](const std::vector<SeenWindow>& windows) {
            last = windows;
            const SeenWindow* about = findTitled(windows, QStringLiteral("バージョン情報"));
            return about != nullptr && about->modal.value_or(false);
        });
        QVERIFY2(modal, qPrintable(describe(last)));
        last = kwinWindows(QStringLiteral("Zirazez"));
        QVERIFY2(last, "kwin did not run the script that activates the calculator");
        // Long enough for an activation of the calculator to reach the program.
        for (QDeadlineTimer deadline(1000); !deadline.hasExpired(); QTest::qWait(10))
            QVERIFY(QApplication::activeWindow() != &main);
        QVERIFY(version.isActiveWindow());
        const bool aboutActive = compositorShows([&last](const std::vector<SeenWindow>& windows) {
            last = windows;
            const SeenWindow* about = findTitled(windows, QStringLiteral("バージョン情報"));
            return about != nullptr && about->active.value_or(false);
        });
        QVERIFY2(aboutActive, qPrintable(describe(last)));
    }

    // Nothing above made Qt or the program print a warning.
    void noWarnings() { QVERIFY2(messages().isEmpty(), qPrintable(messages().join(u'\n'))); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
};

QTEST_MAIN(WaylandTest)
#include "WaylandTest.moc"
