// SPDX-License-Identifier: MIT
// The windows under a window manager, as the X server records them: the calculator's outer
// frame centred on the screen, the title-bar buttons each window offers, the About window kept
// above the calculator, and the Readme window beside the calculator and inside the screen.
// Geometry is read from the X server in its own pixels, so the checks hold at any scaling of
// Qt's (the test runs at scaling 1 and 2). Checks that only a window manager can satisfy are
// skipped, saying so, on a server without one.

#include "runtime/Forms.h"
#include "runtime/Placement.h"
#include "tests/windows/TestServices.h"
#include "tests/windows/X11Window.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"
#include "windows/FormVersion.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

using zirazez::FormBrowser;
using zirazez::FormMain;
using zirazez::FormVersion;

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

// Waits until the window manager has framed the window and announced its frame.
bool waitForFrame(const QWidget& window)
{
    if (!x11::windowManagerRunning())
        return true;
    return QTest::qWaitFor([&window] {
        return !x11::frameExtents(x11::window(window)).isNull() &&
               !zirazez::runtime::frameMargins(window).isNull();
    });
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

    // The calculator's outer frame stands in the middle of the work area from its first
    // showing: the window manager announces the frame before the window is mapped.
    void calculatorCentred()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(waitForFrame(main));
        const QRect area = workArea();
        const auto offset = [&] {
            return x11::outerRect(x11::window(main)).center() - area.center();
        };
        const int tolerance = 1 + int(main.devicePixelRatio());
        QTRY_VERIFY2(
            offset().manhattanLength() <= tolerance,
            qPrintable(QStringLiteral("frame %1 in %2")
                           .arg(describe(x11::outerRect(x11::window(main))), describe(area))));
        if (x11::windowManagerRunning()) {
            // The frame is the window manager's, around the client window.
            const QRect client = x11::clientRect(x11::window(main));
            const QRect outer = x11::outerRect(x11::window(main));
            QCOMPARE(outer.marginsRemoved(x11::frameExtents(x11::window(main))), client);
            QVERIFY(outer.top() < client.top());
        }
    }

    // Once placed, the calculator stays where it is moved to; nothing centres it again.
    void movedCalculatorStays()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(waitForFrame(main));
        main.move(30, 40);
        QTRY_COMPARE(main.frameGeometry().topLeft(), QPoint(30, 40));
        QTest::qWait(200);
        QCOMPARE(main.frameGeometry().topLeft(), QPoint(30, 40));
        const QPoint expected = QPoint(30, 40) * main.devicePixelRatio();
        QVERIFY((x11::outerRect(x11::window(main)).topLeft() - expected).manhattanLength() <=
                int(main.devicePixelRatio()));
    }

    // What Qt takes for a window's frame is what the window manager put around it.
    void frameKnownToQt_data()
    {
        QTest::addColumn<Window>("window");

        QTest::newRow("calculator") << Window::Calculator;
        QTest::newRow("About") << Window::About;
        QTest::newRow("Readme") << Window::Readme;
    }

    void frameKnownToQt()
    {
        QFETCH(Window, window);
        if (!x11::windowManagerRunning())
            QSKIP(NoWindowManager);

        QWidget* shown = showWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QVERIFY(waitForFrame(*shown));
        const qreal ratio = shown->devicePixelRatio();
        const auto mismatch = [&] {
            const QRect qt = shown->frameGeometry();
            const QRect server = x11::outerRect(x11::window(*shown));
            const QRect scaled(qt.topLeft() * ratio, qt.size() * ratio);
            return std::max({std::abs(scaled.left() - server.left()),
                             std::abs(scaled.top() - server.top()),
                             std::abs(scaled.right() - server.right()),
                             std::abs(scaled.bottom() - server.bottom())});
        };
        // At a scaling of 2 a frame one pixel wide is half a pixel of Qt's.
        QTRY_VERIFY2(mismatch() <= int(ratio) + 1,
                     qPrintable(describe(shown->frameGeometry()) + QStringLiteral(" against ") +
                                describe(x11::outerRect(x11::window(*shown)))));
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

        QWidget* shown = showWindow(window);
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

        if (!x11::windowManagerRunning())
            QSKIP(NoWindowManager);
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
        QVERIFY(!allowed.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")));
    }

    // Raising the disabled calculator, as a click on its title bar does, leaves the About
    // window above it: the window manager keeps a transient window above its owner.
    void aboutStaysAboveCalculator()
    {
        if (!x11::windowManagerRunning())
            QSKIP(NoWindowManager);
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));
        QCOMPARE(x11::property(x11::window(version), "WM_TRANSIENT_FOR"),
                 std::vector<std::uint32_t>{x11::window(main)});

        const auto above = [&] {
            const std::vector<std::uint32_t> stack = x11::stacking();
            const auto about = std::find(stack.begin(), stack.end(), x11::window(version));
            const auto calculator = std::find(stack.begin(), stack.end(), x11::window(main));
            return about != stack.end() && calculator != stack.end() && about > calculator;
        };
        QTRY_VERIFY(above());
        const std::vector<std::uint32_t> before = x11::stacking();
        main.raise();
        main.activateWindow();
        // The window manager has handled the request once the stack has changed, or after a
        // while when it keeps the stack as it was.
        const bool restacked = QTest::qWaitFor([&] { return x11::stacking() != before; }, 500);
        Q_UNUSED(restacked);
        QVERIFY(above());
        QVERIFY(!main.isEnabled());
        QVERIFY(version.isVisible());
    }

    // The Readme window lies wholly inside the work area, its outer size one and a half times
    // the calculator's where the area has room for that.
    void readmeInsideTheScreen()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(waitForFrame(main));
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(waitForFrame(browser));

        const QRect area = workArea();
        const QRect calculator = x11::outerRect(x11::window(main));
        const QSize wanted(qRound(calculator.width() * 1.5), qRound(calculator.height() * 1.5));
        const QSize expected = wanted.boundedTo(area.size());
        const int tolerance = 2 * int(main.devicePixelRatio());
        const auto sizeOff = [&] {
            const QSize size = x11::outerRect(x11::window(browser)).size();
            return std::max(std::abs(size.width() - expected.width()),
                            std::abs(size.height() - expected.height()));
        };
        QTRY_VERIFY2(sizeOff() <= tolerance,
                     qPrintable(describe(x11::outerRect(x11::window(browser))) +
                                QStringLiteral(" beside ") + describe(calculator)));
        QTRY_VERIFY2(area.contains(x11::outerRect(x11::window(browser))),
                     qPrintable(describe(x11::outerRect(x11::window(browser))) +
                                QStringLiteral(" in ") + describe(area)));
        const QRect readme = x11::outerRect(x11::window(browser));
        // Its title bar can be reached: the client area starts below the frame's top, which is
        // inside the area.
        QVERIFY(x11::clientRect(x11::window(browser)).top() >= area.top());
        // Beside the calculator where there is room, overlapping it only where there is not.
        if (calculator.right() + wanted.width() <= area.right())
            QVERIFY2(!readme.intersects(calculator), qPrintable(describe(readme)));
    }

private:
    QWidget* showWindow(Window window)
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
        QSKIP("built without xcb, so the X server cannot be asked");
    }
#endif
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
