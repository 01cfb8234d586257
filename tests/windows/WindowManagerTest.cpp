// SPDX-License-Identifier: MIT
// The windows under a window manager, as the X server records them: the calculator's visible
// frame centred on the screen, the title-bar buttons each window offers, the About window kept
// above the calculator and in charge of the keyboard while it is open, and the Readme window
// beside the calculator and inside the screen, leaving the calculator's title bar, menu bar and
// formula box uncovered. Geometry is read from the X server in its own pixels, so the checks
// hold at any scaling of Qt's (the test runs at scaling 1 and 2). Clicks and keys go through
// the X server (xdotool), so that the window manager sees them as a user's. Checks that only a
// window manager can satisfy are skipped, saying so, on a server without one. The test command
// runs it under several window managers (scripts/check-desktops.sh).

#include "desktop/Placement.h"
#include "runtime/Forms.h"
#include "tests/desktop/linux/X11Window.h"
#include "tests/windows/TestServices.h"
#include "tests/windows/WindowWaits.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"
#include "windows/FormVersion.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <memory>

using zirazez::FormBrowser;
using zirazez::FormMain;
using zirazez::FormVersion;
using zirazez::desktop::FrameEdge;

#if ZIRAZEZ_HAVE_XCB

namespace {

constexpr char NoWindowManager[] =
    "no window manager runs on this X server; run the test under one (scripts/with-x.sh --wm)";

// The Motif hints' bits that Qt sets from a window's title-bar buttons.
constexpr std::uint32_t MotifFunctions = 1;
constexpr std::uint32_t MotifDecorations = 2;
constexpr std::uint32_t FunctionMinimize = 8;
constexpr std::uint32_t FunctionMaximize = 16;
constexpr std::uint32_t FunctionClose = 32;
constexpr std::uint32_t DecorationMinimize = 32;
constexpr std::uint32_t DecorationMaximize = 64;

// The area that windows may take, in the X server's pixels: the window manager's work area
// for the current desktop, else the whole screen.
QRect workArea()
{
    const std::vector<std::uint32_t> area = x11::property(x11::root(), "_NET_WORKAREA");
    if (area.size() >= 4)
        return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
    return x11::outerRect(x11::root());
}

// The frame the user sees around the window, in the X server's pixels: the client window with
// the frame widths the window manager announces, which leave out the invisible borders some
// window managers put around their frames (metacity, mutter); the whole frame window where
// the window manager announces none.
QRect visibleOuter(const QWidget& window)
{
    const x11::Window client = x11::window(window);
    const QMargins extents = x11::frameExtents(client);
    if (extents.isNull())
        return x11::outerRect(client);
    return x11::clientRect(client).marginsAdded(extents);
}

// The program has done placing the window, and then its outer rectangle stays the same for a
// while: the window manager has done so too.
bool waitForSettled(const zirazez::runtime::Form& window)
{
    if (!QTest::qWaitFor(
            [&window] { return !zirazez::desktop::beingPlaced(window.desktopState()); }, 6000))
        return false;
    QRect last = x11::outerRect(x11::window(window));
    int steady = 0;
    return QTest::qWaitFor(
        [&] {
            const QRect now = x11::outerRect(x11::window(window));
            steady = now == last ? steady + 1 : 0;
            last = now;
            return steady >= 10;
        },
        5000);
}

// Runs xdotool on the test's display: clicks and keys that the X server delivers as a user's,
// through the window manager.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Clicks the first mouse button at a point of the screen, in the X server's pixels.
bool clickAt(const QPoint& point)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                    QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                    QStringLiteral("1")});
}

bool typeKey(const QString& key)
{
    return xdotool({QStringLiteral("key"), key});
}

// The X server's keyboard focus is in the window: on its client window or one inside it.
bool hasInputFocus(const QWidget& window)
{
    const x11::Window focus = x11::inputFocus();
    const x11::Window client = x11::window(window);
    return focus == client || (focus != client && focus == x11::frameWindow(client));
}

// The process's resident memory, in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The calculator's part that the Readme window may never cover, in the X server's pixels: the
// frame's top edge, title bar and menu bar down to the bottom of the formula box, across the
// whole frame.
QRect calculatorTop(const FormMain& main)
{
    const QRect outer = x11::outerRect(x11::window(main));
    const QWidget& input = control(main, QStringLiteral("TxtInput"));
    const int bottom =
        qCeil(input.mapToGlobal(QPoint(0, input.height())).y() * main.devicePixelRatio());
    return QRect(outer.topLeft(), QPoint(outer.right(), bottom));
}

QString describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

enum class Window { Calculator, About, Readme };

} // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(FrameEdge)

#endif

class WindowManagerTest : public QObject
{
    Q_OBJECT

#if ZIRAZEZ_HAVE_XCB
private slots:
    void init()
    {
        if (!x11::available())
            QSKIP("the X server cannot be asked here; the test needs the xcb platform");
        QVERIFY(m_folder.isValid());
        m_session = std::make_unique<Session>(infoWithFolder(m_folder.path()));
    }
    void cleanup()
    {
        m_session.reset();
    }

    // The placement's trace counts the program's round trips to the X server: the tests' own
    // reads, made while a window is placed, never count among them, and the program's do.
    void probeReadsNotCounted()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(waitForShown(main));
        const x11::Window id = x11::window(main);
        const std::uint64_t before = x11::roundTrips();
        QVERIFY(!x11::clientRect(id).isNull());
        x11::windowManagerRunning();
        x11::stackedAbove(id, id);
        x11::viewable(id);
        x11::property(id, "_NET_FRAME_EXTENTS");
        QCOMPARE(x11::roundTrips(), before);
        QCOMPARE(zirazez::desktop::x11::clientRect(id), x11::clientRect(id));
        QVERIFY(x11::roundTrips() > before);
    }

    // The calculator's frame, as the user sees it, stands in the middle of the work area from
    // its first showing, in each of several fresh starts: however soon the window manager
    // frames the window and reports its frame, the window is placed by that frame. Invisible
    // borders of uneven widths around the frame window (metacity's and mutter's) do not move
    // it off the middle.
    void calculatorCentred()
    {
        for (int start = 1; start <= 5; ++start) {
            m_session = std::make_unique<Session>(infoWithFolder(m_folder.path()));
            FormMain& main = m_session->forms.show<FormMain>();
            QVERIFY(waitForShown(main));
            const QRect area = workArea();
            const auto offset = [&] { return visibleOuter(main).center() - area.center(); };
            // Off by less than one of the program's pixels on either axis: at a scaling of 2
            // a frame of an odd width is rounded up to whole pixels of the program's.
            const int tolerance = int(main.devicePixelRatio());
            const auto centred = [&] {
                return std::abs(offset().x()) <= tolerance && std::abs(offset().y()) <= tolerance;
            };
            QTRY_VERIFY2(centred(),
                         qPrintable(QStringLiteral("start %1: frame %2 in %3")
                                        .arg(start)
                                        .arg(describe(visibleOuter(main)), describe(area))));
            QVERIFY(waitForSettled(main));
            QVERIFY2(centred(), qPrintable(QStringLiteral("start %1: moved on to %2")
                                               .arg(start)
                                               .arg(describe(visibleOuter(main)))));
            if (x11::windowManagerRunning()) {
                // The frame is the window manager's, around the client window.
                const QRect client = x11::clientRect(x11::window(main));
                const QRect outer = x11::outerRect(x11::window(main));
                QVERIFY2(
                    outer.contains(client) && outer.top() < client.top(),
                    qPrintable(describe(outer) + QStringLiteral(" around ") + describe(client)));
            }
            m_session.reset();
        }
    }

    // The calculator asks the window manager for its frame while it is being made, before it
    // is laid out; the frame announced then is the one announced for the window as it will be
    // shown, laid out to its fixed size (openbox gives a window it may resize a handle at the
    // bottom, and would announce that for a window not yet fixed).
    void frameAnnouncedWhileMade()
    {
        if (!x11::windowManagerRunning())
            QSKIP(NoWindowManager);
        const std::vector<std::uint32_t> supported =
            x11::property(x11::root(), "_NET_SUPPORTED", 4096);
        if (std::find(supported.begin(), supported.end(),
                      x11::atom("_NET_REQUEST_FRAME_EXTENTS")) == supported.end())
            QSKIP("the window manager does not list _NET_REQUEST_FRAME_EXTENTS");
        FormMain& main = m_session->forms.get<FormMain>();
        QVERIFY(!main.isVisible());
        const x11::Window id = x11::window(main);
        const auto answered = [&] { return !x11::frameExtents(id).isNull(); };
        // A window manager that lists the request may still not answer it (fluxbox 1.3.5).
        if (!QTest::qWaitFor(answered, 1000))
            QSKIP("the window manager gave no answer to _NET_REQUEST_FRAME_EXTENTS");
        const QMargins announced = x11::frameExtents(id);

        // Asked again once the window is laid out as it is shown.
        main.ensurePolished();
        main.layout()->activate();
        QCOMPARE(main.minimumSize(), main.maximumSize());
        x11::deleteProperty(id, "_NET_FRAME_EXTENTS");
        QTRY_VERIFY(!answered());
        x11::requestFrameExtents(main);
        QTRY_VERIFY(answered());
        QCOMPARE(x11::frameExtents(id), announced);
    }

    // Once placed, the calculator stays where it is moved to; nothing centres it again.
    void movedCalculatorStays()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(waitForShown(main));
        QVERIFY(waitForSettled(main));
        main.move(30, 40);
        const QPoint expected = QPoint(30, 40) * main.devicePixelRatio();
        const auto off = [&] {
            return (visibleOuter(main).topLeft() - expected).manhattanLength();
        };
        const int tolerance = int(main.devicePixelRatio());
        QTRY_VERIFY2(off() <= tolerance, qPrintable(describe(visibleOuter(main))));
        QTest::qWait(200);
        QVERIFY2(off() <= tolerance, qPrintable(describe(visibleOuter(main))));
    }

    // What the program takes for a window's outer rectangle is the frame the user sees, the
    // frame widths that the window manager announces; and, where it asks for the whole frame
    // window, the frame window that the window manager put around it, invisible borders
    // included.
    void frameKnownToProgram_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<FrameEdge>("edge");

        QTest::newRow("calculator") << Window::Calculator << FrameEdge::Visible;
        QTest::newRow("About") << Window::About << FrameEdge::Visible;
        QTest::newRow("Readme") << Window::Readme << FrameEdge::Visible;
        QTest::newRow("calculator's frame window") << Window::Calculator << FrameEdge::FrameWindow;
        QTest::newRow("Readme's frame window") << Window::Readme << FrameEdge::FrameWindow;
    }

    void frameKnownToProgram()
    {
        QFETCH(Window, window);
        QFETCH(FrameEdge, edge);
        if (!x11::windowManagerRunning())
            QSKIP(NoWindowManager);

        zirazez::runtime::Form* shown = showWindow(window);
        QVERIFY(waitForShown(*shown));
        QVERIFY(waitForSettled(*shown));
        const qreal ratio = shown->devicePixelRatio();
        const auto known = [&] { return zirazez::desktop::outerGeometry(*shown, edge); };
        const auto onServer = [&] {
            return edge == FrameEdge::Visible ? visibleOuter(*shown)
                                              : x11::outerRect(x11::window(*shown));
        };
        const auto mismatch = [&] {
            const QRect server = onServer();
            const QRect scaled(known().topLeft() * ratio, known().size() * ratio);
            return std::max({std::abs(scaled.left() - server.left()),
                             std::abs(scaled.top() - server.top()),
                             std::abs(scaled.right() - server.right()),
                             std::abs(scaled.bottom() - server.bottom())});
        };
        // At a scaling of 2 a frame one pixel wide is half a pixel of the program's.
        QTRY_VERIFY2(
            mismatch() <= int(ratio) + 1,
            qPrintable(describe(known()) + QStringLiteral(" against ") + describe(onServer())));
    }

    void titleBarButtons_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<bool>("minimise");

        QTest::newRow("calculator: minimise and close") << Window::Calculator << true;
        QTest::newRow("About: close only") << Window::About << false;
    }

    // Neither window can be maximised; only the calculator can be minimised.
    void titleBarButtons()
    {
        QFETCH(Window, window);
        QFETCH(bool, minimise);

        zirazez::runtime::Form* shown = showWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // What the program asks for, read by any window manager that follows Motif's hints.
        const std::vector<std::uint32_t> motif =
            x11::property(x11::window(*shown), "_MOTIF_WM_HINTS");
        QVERIFY(motif.size() >= 3);
        QVERIFY(motif[0] & MotifFunctions);
        QVERIFY(motif[0] & MotifDecorations);
        QCOMPARE(bool(motif[1] & FunctionMinimize), minimise);
        QCOMPARE(bool(motif[2] & DecorationMinimize), minimise);
        QVERIFY(!(motif[1] & FunctionMaximize));
        QVERIFY(!(motif[2] & DecorationMaximize));
        QVERIFY(motif[1] & FunctionClose);

        if (!x11::followsConventions())
            QSKIP("no window manager that announces the actions it allows runs on this X server");
        // What the window manager then offers.
        const auto actions = [&] {
            return x11::atomNames(x11::window(*shown), "_NET_WM_ALLOWED_ACTIONS");
        };
        QTRY_VERIFY(actions().contains(QStringLiteral("_NET_WM_ACTION_CLOSE")));
        const QStringList allowed = actions();
        // A window manager may keep minimising in its own window menu for a window whose
        // title bar has no such button (openbox does for dialogs): the button's absence is
        // the Motif decoration above.
        if (minimise)
            QVERIFY(allowed.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE")));
        QVERIFY2(!allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")),
                 qPrintable(allowed.join(u' ')));
        QVERIFY2(!allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")),
                 qPrintable(allowed.join(u' ')));
        // A window manager may offer resizing for any window (icewm does); the size hints
        // then pin the size, the least size being the greatest.
        if (allowed.contains(QStringLiteral("_NET_WM_ACTION_RESIZE"))) {
            const std::vector<std::uint32_t> hints =
                x11::property(x11::window(*shown), "WM_NORMAL_HINTS");
            constexpr std::uint32_t MinSize = 16;
            constexpr std::uint32_t MaxSize = 32;
            QVERIFY(hints.size() >= 9);
            QVERIFY((hints[0] & MinSize) && (hints[0] & MaxSize));
            QCOMPARE(hints[5], hints[7]);
            QCOMPARE(hints[6], hints[8]);
        }
    }

    // Raising the disabled calculator, as a click on its title bar does, leaves the About
    // window above it: the window manager keeps a transient window above its owner, and under
    // one that does not (twm), the About window raises itself again.
    void aboutStaysAboveCalculator()
    {
        if (!x11::windowManagerRunning())
            QSKIP(NoWindowManager);
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(waitForShown(version));
        QCOMPARE(x11::property(x11::window(version), "WM_TRANSIENT_FOR"),
                 std::vector<std::uint32_t>{x11::window(main)});

        QTRY_VERIFY(x11::stackedAbove(x11::window(version), x11::window(main)));
        const std::vector<x11::Window> before = x11::rootChildren();
        main.raise();
        main.activateWindow();
        // The window manager has handled the request once the stack has changed, or after a
        // while when it keeps the stack as it was.
        const bool restacked = QTest::qWaitFor([&] { return x11::rootChildren() != before; }, 500);
        Q_UNUSED(restacked);
        QTRY_VERIFY(x11::stackedAbove(x11::window(version), x11::window(main)));
        QTest::qWait(100);
        QVERIFY(x11::stackedAbove(x11::window(version), x11::window(main)));
        QVERIFY(!main.isEnabled());
        QVERIFY(version.isVisible());
    }

    void aboutInCharge_data()
    {
        QTest::addColumn<Window>("clicked");

        QTest::newRow("click on the calculator") << Window::Calculator;
        QTest::newRow("click on the Readme") << Window::Readme;
    }

    // A click on the disabled calculator or Readme window, which the window manager may take
    // for their activation, leaves the keyboard with the About window: Enter presses its OK.
    void aboutInCharge()
    {
        QFETCH(Window, clicked);
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(waitForShown(main));
        zirazez::runtime::Form* target = &main;
        if (clicked == Window::Readme) {
            target = &m_session->forms.show<FormBrowser>();
            QVERIFY(waitForShown(*target));
            QVERIFY(waitForSettled(*target));
        }
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(waitForShown(version));
        QVERIFY(waitForSettled(version));
        QTRY_VERIFY(hasInputFocus(version));

        // A point of the clicked window that the About window does not cover.
        const QRect client = x11::clientRect(x11::window(*target));
        const QRect about = x11::outerRect(x11::window(version));
        QPoint point = client.topLeft() + QPoint(client.width() / 2, client.height() - 4);
        if (about.contains(point))
            point.setY(client.top() + 4);
        QVERIFY2(!about.contains(point), qPrintable(describe(about)));
        QVERIFY(clickAt(point));
        // Whatever the window manager makes of the click, it has done so once the events have
        // come round.
        QTest::qWait(300);
        QTRY_VERIFY2(hasInputFocus(version), qPrintable(QString::number(x11::inputFocus(), 16)));
        QVERIFY(typeKey(QStringLiteral("Return")));
        QTRY_VERIFY(m_session->forms.find<FormVersion>() == nullptr);
        QVERIFY(main.isEnabled());
    }

    // OK gives the keyboard back to the calculator's formula box: a key typed next goes there,
    // with or without a window manager.
    void focusBackAfterOK()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(waitForShown(main));
        QTRY_VERIFY(hasInputFocus(main));
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(waitForShown(version));
        QTRY_VERIFY(hasInputFocus(version));
        QVERIFY(typeKey(QStringLiteral("Return")));
        QTRY_VERIFY(m_session->forms.find<FormVersion>() == nullptr);

        auto& input = control<QPlainTextEdit>(main, QStringLiteral("TxtInput"));
        QTRY_VERIFY2(hasInputFocus(main), qPrintable(QString::number(x11::inputFocus(), 16)));
        QTRY_COMPARE(QApplication::focusWidget(), &input);
        QVERIFY(typeKey(QStringLiteral("7")));
        QTRY_COMPARE(input.toPlainText(), QStringLiteral("7"));
    }

    // An iconified About window comes back when the calculator is activated, so that the
    // disabled calculator is never left with nothing to click. (Some window managers do not
    // iconify a window without a minimise button at all; others activate the calculator at
    // once, which brings the About window straight back.)
    void iconifiedAboutRestored()
    {
        if (!x11::windowManagerRunning())
            QSKIP(NoWindowManager);
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(waitForShown(version));
        QVERIFY(waitForSettled(version));
        version.showMinimized();
        QTest::qWait(300);

        if (x11::viewable(x11::window(main))) {
            QVERIFY(clickAt(x11::clientRect(x11::window(main)).center()));
        } else {
            // The window manager iconified the calculator with its dialog (openbox does): it
            // is activated as a task bar does.
            QVERIFY(
                xdotool({QStringLiteral("windowactivate"), QString::number(x11::window(main))}));
        }
        QTRY_VERIFY(x11::viewable(x11::window(version)));
        QTRY_VERIFY(x11::stackedAbove(x11::window(version), x11::window(main)));
        QTRY_VERIFY(hasInputFocus(version));
        QVERIFY(!main.isEnabled());
    }

    // The Readme window lies wholly inside the work area and never covers the calculator's
    // title bar, menu bar or formula box. Where the area has room beside the calculator, it
    // stands there, clear of the calculator's whole frame window, with an outer size one and a
    // half times the calculator's.
    void readmeBesideCalculator()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(waitForShown(main));
        QVERIFY(waitForSettled(main));
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(waitForShown(browser));
        QVERIFY(waitForSettled(browser));

        const QRect area = workArea();
        const QRect calculator = x11::outerRect(x11::window(main));
        const QRect readme = x11::outerRect(x11::window(browser));
        const QString where = describe(readme) + QStringLiteral(" beside ") + describe(calculator) +
                              QStringLiteral(" in ") + describe(area);
        QVERIFY2(area.contains(readme), qPrintable(where));
        QVERIFY2(!readme.intersects(calculatorTop(main)), qPrintable(where));
        // Its title bar can be reached: the client area starts below the frame's top, which is
        // inside the area.
        QVERIFY(x11::clientRect(x11::window(browser)).top() >= area.top());

        const QSize wanted(qRound(calculator.width() * 1.5), qRound(calculator.height() * 1.5));
        const bool room = calculator.right() + wanted.width() <= area.right() + 1 ||
                          calculator.left() - wanted.width() >= area.left();
        if (room && wanted.height() <= area.height()) {
            QVERIFY2(!readme.intersects(calculator), qPrintable(where));
            const int tolerance = 2 * int(main.devicePixelRatio());
            QVERIFY2(std::abs(readme.width() - wanted.width()) <= tolerance &&
                         std::abs(readme.height() - wanted.height()) <= tolerance,
                     qPrintable(where));
        }
    }

    // Whatever size the window manager gives the Readme window, the program's memory stays
    // bounded once the window is open.
    void residentAfterReadme()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(waitForShown(browser));
        QVERIFY(waitForSettled(browser));
        // What a window manager's late requests would cost has been paid by now.
        QTest::qWait(500);
        const double resident = residentMiB();
        QVERIFY(resident > 0);
        QVERIFY2(resident < 150,
                 qPrintable(QStringLiteral("%1 MiB resident with the Readme at %2")
                                .arg(resident)
                                .arg(describe(x11::outerRect(x11::window(browser))))));
    }

private:
    zirazez::runtime::Form* showWindow(Window window)
    {
        zirazez::runtime::Forms& forms = m_session->forms;
        FormMain& main = forms.show<FormMain>();
        switch (window) {
        case Window::Calculator:
            return &main;
        case Window::About:
            return &forms.show<FormVersion>();
        case Window::Readme:
            return &forms.show<FormBrowser>();
        }
        return nullptr;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
#else
private slots:
    void windowManager()
    {
        QSKIP("built without xcb (a plain build, or one for Windows): there is no X server to ask");
    }
#endif
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
