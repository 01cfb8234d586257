// SPDX-License-Identifier: MIT
// The Readme window on a real X server: its size from the calculator window, its place beside
// the calculator, the view that fills it after every resize, loading once, the hidden load by
// the About window, and the guide from the program's folder with its links, its own colours
// and its name for assistive technology. Under a window manager the sizes are outer sizes,
// frame included, once the frame is known.

#include "windows/FormBrowser.h"

#include "desktop/Placement.h"
#include "runtime/Forms.h"
#include "tests/desktop/linux/X11Window.h"
#include "tests/windows/TestServices.h"
#include "tests/windows/WindowWaits.h"
#include "windows/FormMain.h"
#include "windows/FormVersion.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <QImage>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <memory>

using zirazez::FormBrowser;
using zirazez::FormMain;
using zirazez::FormVersion;
using zirazez::runtime::Forms;
using zirazez::runtime::ProgramInfo;

namespace {

// Gives the calculator window an outer size of the test's choosing, frame included. Its layout
// keeps it at its designed size, so the layout stops managing it first.
bool setCalculatorSize(FormMain& main, QSize size)
{
    if (QLayout* layout = main.layout())
        layout->setEnabled(false);
    if (main.isVisible() && !waitForFrame(main))
        return false;
    const QMargins frame = outerFrame(main);
    const QSize client = size - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    main.setFixedSize(client);
    // Qt takes the size at once, but a window manager may still report the size it gave the
    // window before, answering the program's own placing of it, until it has carried out the
    // new one: the size counts as set once the X server has it and Qt has kept it for a few
    // rounds of events.
    const QSize serverClient = client * main.devicePixelRatio();
    int steady = 0;
    return QTest::qWaitFor([&] {
        const QRect server = x11::clientRect(x11::window(main));
        const bool held =
            outerRect(main).size() == size && (server.isNull() || server.size() == serverClient);
        steady = held ? steady + 1 : 0;
        return steady >= 5;
    });
}

QTextBrowser& view(const FormBrowser& browser)
{
    return control<QTextBrowser>(browser, QStringLiteral("WebBrowser"));
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The view's area within the window, which is what the view must cover.
QRect viewRect(const FormBrowser& browser)
{
    return view(browser).geometry();
}

// The rules of a style sheet: each selector with its declarations, by property.
QList<QPair<QString, QMap<QString, QString>>> styleRules(const QString& sheet)
{
    QString text = sheet;
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                   QRegularExpression::DotMatchesEverythingOption));
    QList<QPair<QString, QMap<QString, QString>>> rules;
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    for (const QRegularExpressionMatch& match : rule.globalMatch(text)) {
        QMap<QString, QString> declarations;
        for (const QString& declaration : match.captured(2).split(QLatin1Char(';'))) {
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            if (colon > 0)
                declarations.insert(declaration.left(colon).trimmed().toLower(),
                                    declaration.mid(colon + 1).trimmed());
        }
        rules.append({match.captured(1).simplified(), declarations});
    }
    return rules;
}

// A dark desktop palette of the usual kind: light text on dark grey and near-black fields.
QPalette darkPalette()
{
    QPalette palette(QColor(53, 53, 53), QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Link, QColor(90, 160, 255));
    return palette;
}

// A short guide whose first lines are links and whose end lies far below the first screen.
QByteArray linkDocument()
{
    QByteArray html = "<html><head><meta charset=\"utf-8\"></head><body>"
                      "<p><a href=\"#end\">終わりへ</a></p>"
                      "<p><a href=\"https://example.org/guide\">ウェブ</a></p>"
                      "<p><a href=\"mailto:authors@example.org\">メール</a></p>"
                      "<p><a href=\"file:///bin/sh\">プログラム</a></p>"
                      "<p><a href=\"other.htm\">別の文書</a></p>";
    for (int i = 0; i < 200; ++i)
        html += "<p>本文の段落。</p>";
    html += "<p><a name=\"end\"></a>最後の段落</p></body></html>";
    return html;
}

// Records the addresses that the desktop would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

class FormBrowserTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_palette = QApplication::palette(); }
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_session = std::make_unique<Session>(infoWithFolder(m_folder.path()));
    }
    void cleanup()
    {
        m_session.reset();
        QApplication::setPalette(m_palette);
        QFile::remove(m_folder.filePath(QStringLiteral("readme.htm")));
    }

    void windowSettings()
    {
        FormMain& main = m_session->forms.get<FormMain>();
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));

        QCOMPARE(browser.windowTitle(), QStringLiteral("Readme"));
        // A normal window with the window system's own buttons, minimise and maximise
        // included; a tool window would stay above the others and lose them.
        QCOMPARE(browser.windowType(), Qt::Window);
        QVERIFY(!browser.windowFlags().testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!browser.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(browser.minimumSize() != browser.maximumSize());
        QVERIFY(!main.windowIcon().isNull());
        QCOMPARE(browser.windowIcon().cacheKey(), main.windowIcon().cacheKey());
    }

    // The window manager is asked to give the window no task-bar button.
    void skipsTaskBar()
    {
        if (!x11::builtWithXcb())
            QSKIP(
                "built without xcb (a plain build, or one for Windows): no X11 window state to set "
                "(on Windows a hidden owner keeps the window off the task bar)");
        if (!x11::available())
            QSKIP("the task-bar hint is an X11 window state");

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        const QStringList state = x11::atomNames(x11::window(browser), "_NET_WM_STATE");
        QVERIFY2(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
                 qPrintable(state.join(QLatin1Char(' '))));
    }

    void sizeFromCalculator_data()
    {
        QTest::addColumn<QSize>("calculator");
        QTest::addColumn<QSize>("expected");

        QTest::newRow("200 x 300") << QSize(200, 300) << QSize(300, 450);
        QTest::newRow("wide") << QSize(300, 100) << QSize(450, 150);
        QTest::newRow("odd sides") << QSize(281, 355) << QSize(422, 533);
    }

    // The outer size is 1.5 times the calculator's outer size in both directions, frame
    // included on both sides: the Readme window's own frame, which a window manager makes
    // deeper than the calculator's for its resizing handles, once it is known.
    void sizeFromCalculator()
    {
        QFETCH(QSize, calculator);
        QFETCH(QSize, expected);

        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(setCalculatorSize(main, calculator));

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(waitForShown(browser));
        QTRY_COMPARE(outerRect(browser).size(), expected);
        QCOMPARE(viewRect(browser), QRect(QPoint(0, 0), browser.size()));
    }

    // As built, on the test's 1280 × 1024 screen, the calculator centred leaves room on its
    // right: the Readme window stands there, its top level with the calculator's.
    void sizeAndPlaceFromCalculatorAsBuilt()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(waitForShown(main));
        const QRect area = main.screen()->availableGeometry();
        // The calculator's outer rectangle as it stands, and the Readme window's beside it.
        const auto expected = [&main] {
            const QRect calculator = outerRect(main);
            return QRect(
                QPoint(calculator.right() + 1, calculator.top()),
                QSize(qRound(calculator.width() * 1.5), qRound(calculator.height() * 1.5)));
        };
        if (!area.contains(expected()))
            QSKIP("the screen has no room beside the calculator");

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(waitForShown(browser));
        QTRY_COMPARE(outerRect(browser), expected());
    }

    void placementRule_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");

        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("room on the right")
            << QRect(100, 100, 200, 300) << QSize(300, 450) << screen << QRect(300, 100, 300, 450);
        QTest::newRow("right side reaching the area's edge")
            << QRect(680, 100, 300, 300) << QSize(300, 450) << screen << QRect(980, 100, 300, 450);
        QTest::newRow("one pixel short on the right, room on the left")
            << QRect(681, 100, 300, 300) << QSize(300, 450) << screen << QRect(381, 100, 300, 450);
        QTest::newRow("room on the left only")
            << QRect(900, 200, 300, 300) << QSize(400, 450) << screen << QRect(500, 200, 400, 450);
        // With no room for the whole window beside the owner, it is narrowed to the room on
        // the wider side, or put below the owner where a side leaves less than a third of it.
        QTest::newRow("room on neither side: narrower, on the wider side")
            << QRect(400, 100, 480, 300) << QSize(600, 450) << screen << QRect(880, 100, 400, 450);
        QTest::newRow("room on neither side, more on the left")
            << QRect(500, 100, 480, 300) << QSize(600, 450) << screen << QRect(0, 100, 500, 450);
        QTest::newRow("too little room on both sides: below the owner")
            << QRect(100, 100, 1080, 300) << QSize(600, 450) << screen << QRect(340, 400, 600, 450);
        QTest::newRow("little room below: the larger of the two")
            << QRect(100, 100, 1080, 800) << QSize(600, 450) << screen << QRect(340, 900, 600, 124);
        QTest::newRow("beside, but moved up into the area")
            << QRect(100, 800, 200, 300) << QSize(300, 450) << screen << QRect(300, 574, 300, 450);
        QTest::newRow("beside, but moved down below a panel")
            << QRect(100, 10, 200, 300) << QSize(300, 450) << QRect(0, 30, 1280, 994)
            << QRect(300, 30, 300, 450);
        // The calculator at Qt's scaling by 2 on a 1280 × 1024 screen: 640 × 512 pixels of
        // the program's own, with no room beside it for the whole window, which is narrowed to
        // the room on the right and shortened to the area's height.
        QTest::newRow("no room beside, at scaling 2")
            << QRect(178, 71, 283, 370) << QSize(425, 555) << QRect(0, 0, 640, 512)
            << QRect(461, 0, 179, 512);
        QTest::newRow("wider and taller than the area")
            << QRect(10, 10, 100, 100) << QSize(900, 900) << QRect(0, 0, 640, 512)
            << QRect(110, 0, 530, 512);
    }

    // Where the Readme window goes beside the calculator, as outer rectangles.
    void placementRule()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);

        QCOMPARE(zirazez::desktop::besideOwner(size, owner, area), expected);
    }

    // The placement follows the calculator as it stands when the window is first shown, on
    // whichever side has room.
    void placedBesideTheCalculator_data()
    {
        QTest::addColumn<QPoint>("calculatorAt");
        QTest::addColumn<bool>("onTheRight");

        QTest::newRow("calculator at the left") << QPoint(20, 40) << true;
        QTest::newRow("calculator at the right") << QPoint(800, 40) << false;
    }

    void placedBesideTheCalculator()
    {
        QFETCH(QPoint, calculatorAt);
        QFETCH(bool, onTheRight);

        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(waitForShown(main));
        const QRect area = main.screen()->availableGeometry();
        if (area.width() < 1000 || area.height() < 600)
            QSKIP("the screen is too small for windows on both sides of the calculator");
        QVERIFY(setCalculatorSize(main, QSize(200, 300)));
        moveOuter(main, calculatorAt);
        QTRY_COMPARE(outerRect(main).topLeft(), calculatorAt);

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(waitForShown(browser));
        const QPoint expected = onTheRight ? QPoint(calculatorAt.x() + 200, calculatorAt.y())
                                           : QPoint(calculatorAt.x() - 300, calculatorAt.y());
        QTRY_COMPARE(outerRect(browser), QRect(expected, QSize(300, 450)));
    }

    void fitAfterResize_data()
    {
        QTest::addColumn<QSize>("size");

        QTest::newRow("larger") << QSize(620, 460);
        QTest::newRow("smaller") << QSize(160, 120);
        QTest::newRow("wide and low") << QSize(600, 30);
        QTest::newRow("tiny") << QSize(1, 1);
    }

    void fitAfterResize()
    {
        QFETCH(QSize, size);

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        browser.resize(size);
        QTRY_COMPARE(browser.size(), size);
        QTRY_COMPARE(viewRect(browser), QRect(QPoint(0, 0), size));
    }

    // The view follows a change of size that the window system makes, not only the program's.
    void fitAfterResizeByWindowSystem()
    {
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QWindow* window = browser.windowHandle();
        QVERIFY(window != nullptr);
        window->resize(333, 222);
        QTRY_COMPARE(browser.size(), QSize(333, 222));
        QTRY_COMPARE(viewRect(browser), QRect(0, 0, 333, 222));
    }

    void showingAgainDoesNotLoadAgain()
    {
        Forms& forms = m_session->forms;
        FormBrowser& browser = forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        // A size of the user's own: a second Load would replace it.
        browser.resize(250, 170);
        QTRY_COMPARE(browser.size(), QSize(250, 170));
        browser.hide();

        FormBrowser& again = forms.show<FormBrowser>();
        QCOMPARE(&again, &browser);
        QVERIFY(again.isVisible());
        QCOMPARE(again.size(), QSize(250, 170));
        QCOMPARE(browserWindowCount(), 1);
    }

    void hiddenLoadByAboutWindow()
    {
        Forms& forms = m_session->forms;
        FormMain& main = forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(setCalculatorSize(main, QSize(200, 300)));

        FormVersion& version = forms.show<FormVersion>();
        FormBrowser* browser = forms.find<FormBrowser>();
        QVERIFY(browser != nullptr);
        QVERIFY(!browser->isVisible());
        QVERIFY(view(*browser).toPlainText().contains(QStringLiteral("readme.htm")));
        control<QPushButton>(version, QStringLiteral("CmdOK")).click();
        destroyUnloaded();

        // The calculator's size changes now: a Load at the next showing would follow it.
        QVERIFY(setCalculatorSize(main, QSize(100, 100)));
        FormBrowser& shown = forms.show<FormBrowser>();
        QCOMPARE(&shown, browser);
        QVERIFY(waitForShown(shown));
        QVERIFY(shown.isEnabled());
        QTRY_COMPARE(outerRect(shown).size(), QSize(300, 450));
        QCOMPARE(viewRect(shown), QRect(QPoint(0, 0), shown.size()));
        QCOMPARE(browserWindowCount(), 1);
    }

    void unloadAndLoadAgain()
    {
        Forms& forms = m_session->forms;
        FormMain& main = forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(setCalculatorSize(main, QSize(200, 300)));
        FormBrowser& browser = forms.show<FormBrowser>();
        QVERIFY(waitForShown(browser));
        browser.resize(250, 170);
        QTRY_COMPARE(browser.size(), QSize(250, 170));

        // The close box unloads the window.
        QVERIFY(browser.close());
        QCOMPARE(forms.find<FormBrowser>(), nullptr);
        destroyUnloaded();
        QCOMPARE(browserWindowCount(), 0);

        QVERIFY(writeFile(m_folder.filePath(QStringLiteral("readme.htm")),
                          "<html><body><p>二度目の文書</p></body></html>"));
        QVERIFY(setCalculatorSize(main, QSize(240, 160)));
        FormBrowser& again = forms.show<FormBrowser>();
        QVERIFY(waitForShown(again));
        QTRY_COMPARE(outerRect(again).size(), QSize(360, 240));
        QVERIFY(view(again).toPlainText().contains(QStringLiteral("二度目の文書")));
    }

    void documentFromProgramFolder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asFolder");
        QTest::addColumn<QString>("shown");

        QTest::newRow("guide present")
            << QByteArray("<html><head><meta charset=\"utf-8\"><title>t</title></head>"
                          "<body><h1>使い方の見出し</h1><p>本文です。</p></body></html>")
            << false << "使い方の見出し";
        QTest::newRow("guide without a charset is read as UTF-8")
            << QByteArray("<html><body><p>全角の＋と ５</p></body></html>") << false
            << "全角の＋と ５";
        QTest::newRow("guide missing") << QByteArray() << false << "readme.htm が見つかりません。";
        QTest::newRow("a folder in its place")
            << QByteArray() << true << "readme.htm を開けません。";
    }

    void documentFromProgramFolder()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, asFolder);
        QFETCH(QString, shown);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.path() + QStringLiteral("/readme.htm");
        if (asFolder)
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("readme.htm")));
        else if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        m_session->services.setProgramInfo(infoWithFolder(folder.path()));

        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(setCalculatorSize(main, QSize(200, 300)));
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(waitForShown(browser));

        const QString text = view(browser).toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        if (content.isEmpty()) {
            // The message names the path, and the window still opens at its size.
            QVERIFY2(text.contains(path), qPrintable(text));
            QVERIFY(view(browser).source().isEmpty());
        } else {
            QCOMPARE(view(browser).source(), QUrl::fromLocalFile(path));
        }
        QTRY_COMPARE(outerRect(browser).size(), QSize(300, 450));
    }

    // The guide that the build places beside the program.
    void shipsTheGuide()
    {
        const QString guide = QFINDTESTDATA("../../resources/readme.htm");
        QVERIFY(!guide.isEmpty());
        m_session->services.setProgramInfo(infoWithFolder(QFileInfo(guide).absolutePath()));

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTextBrowser* view = &::view(browser);
        QCOMPARE(view->documentTitle(), QStringLiteral("Zirazez の使い方"));
        const QString text = view->toPlainText();
        for (const char* phrase : {"2^3^2", "0-5", "Input Error", "MC", "M＋", "Ctrl", "Alt"})
            QVERIFY2(text.contains(QString::fromUtf8(phrase)), phrase);
    }

    // The guide fixes its own colours: the body sets both the text and the background, and
    // every rule that sets a background sets the text colour too, so that no part of it
    // takes its text colour from a desktop palette that may be light on light.
    void guideSetsItsOwnColours()
    {
        QFile file(QFINDTESTDATA("../../resources/readme.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch style =
            QRegularExpression(QStringLiteral("<style[^>]*>(.*?)</style>"),
                               QRegularExpression::DotMatchesEverythingOption)
                .match(html);
        QVERIFY(style.hasMatch());
        const auto rules = styleRules(style.captured(1));
        QVERIFY(rules.size() >= 5);

        bool body = false;
        for (const auto& [selector, declarations] : rules) {
            const bool background = declarations.contains(QStringLiteral("background")) ||
                                    declarations.contains(QStringLiteral("background-color"));
            if (background)
                QVERIFY2(declarations.contains(QStringLiteral("color")), qPrintable(selector));
            if (selector.split(QLatin1Char(',')).contains(QStringLiteral("body"))) {
                body = true;
                QVERIFY(background);
                QVERIFY(declarations.contains(QStringLiteral("color")));
            }
        }
        QVERIFY2(body, "no rule for the body");
        // Nor does the document colour anything outside its style sheet.
        QVERIFY(!html.contains(QStringLiteral("bgcolor"), Qt::CaseInsensitive));
        QVERIFY(!html.contains(QStringLiteral("style=\""), Qt::CaseInsensitive));
    }

    // Under a dark palette the guide looks as it does under a light one: black text on white,
    // code samples in black on light grey.
    void guideUnderDarkPalette()
    {
        QApplication::setPalette(darkPalette());
        const QString guide = QFINDTESTDATA("../../resources/readme.htm");
        m_session->services.setProgramInfo(infoWithFolder(QFileInfo(guide).absolutePath()));
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        browser.resize(500, 400);
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTextBrowser& guideView = view(browser);
        QCOMPARE(guideView.palette().color(QPalette::Base), QColor(35, 35, 35));

        const QImage image = guideView.viewport()->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        // The body's background, in the right margin beside the first heading.
        QCOMPARE(image.pixelColor(QPoint(guideView.viewport()->width() - 3, 3) * ratio),
                 QColor(255, 255, 255));

        // The first code sample: its background, and its darkest pixel, which is its text.
        const QTextCursor sample = guideView.document()->find(QStringLiteral("12.5*(3+4)^2"));
        QVERIFY(!sample.isNull());
        QTextCursor first(guideView.document());
        first.setPosition(sample.selectionStart() + 1);
        QTextCursor last(guideView.document());
        last.setPosition(sample.selectionEnd() - 1);
        const QRect box = guideView.cursorRect(first).united(guideView.cursorRect(last));
        QVERIFY(box.width() > 10);
        int darkest = 255;
        int grey = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor pixel = image.pixelColor(QPoint(x, y) * ratio);
                darkest = std::min(darkest, qGray(pixel.rgb()));
                if (pixel == QColor(0xee, 0xee, 0xee))
                    ++grey;
            }
        }
        QVERIFY2(grey > box.width(), qPrintable(QString::number(grey)));
        QVERIFY2(darkest < 60, qPrintable(QString::number(darkest)));
    }

    // A screen reader names the view, in the window's accessible tree.
    void accessibleView()
    {
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTextBrowser& guideView = view(browser);
        QAccessibleInterface* viewInterface = QAccessible::queryAccessibleInterface(&guideView);
        QVERIFY(viewInterface != nullptr);
        QCOMPARE(viewInterface->text(QAccessible::Name), QStringLiteral("お読みください"));

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&browser);
        QVERIFY(window != nullptr);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Readme"));
        bool found = false;
        for (int i = 0; i < window->childCount(); ++i)
            found = found || window->child(i) == viewInterface;
        QVERIFY(found);
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QUrl>("opened");
        QTest::addColumn<bool>("scrolls");

        QTest::newRow("within the document") << "終わりへ" << QUrl() << true;
        QTest::newRow("web") << "ウェブ" << QUrl(QStringLiteral("https://example.org/guide"))
                             << false;
        QTest::newRow("mail") << "メール" << QUrl(QStringLiteral("mailto:authors@example.org"))
                              << false;
        QTest::newRow("program") << "プログラム" << QUrl() << false;
        QTest::newRow("another file") << "別の文書" << QUrl() << false;
    }

    void links()
    {
        QFETCH(QString, link);
        QFETCH(QUrl, opened);
        QFETCH(bool, scrolls);

        const QString path = m_folder.filePath(QStringLiteral("readme.htm"));
        QVERIFY(writeFile(path, linkDocument()));
        UrlRecorder recorder;
        const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                  QStringLiteral("mailto"), QStringLiteral("file")};
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        const auto unsetHandlers = qScopeGuard([&schemes] {
            for (const QString& scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        });

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        browser.resize(400, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTextBrowser* view = &::view(browser);
        QCOMPARE(view->verticalScrollBar()->value(), 0);

        const QTextCursor found = view->document()->find(link);
        QVERIFY(!found.isNull());
        QTextCursor inside(view->document());
        inside.setPosition(found.selectionStart() + 1);
        const QPoint point = view->cursorRect(inside).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);

        if (opened.isValid()) {
            QTRY_COMPARE(recorder.urls, QList<QUrl>{opened});
        } else {
            QTest::qWait(50);
            QCOMPARE(recorder.urls, QList<QUrl>{});
        }
        QCOMPARE(view->source(), QUrl::fromLocalFile(path));
        if (scrolls)
            QTRY_VERIFY(view->verticalScrollBar()->value() > 0);
        else
            QCOMPARE(view->verticalScrollBar()->value(), 0);
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
    QPalette m_palette;
};

QTEST_MAIN(FormBrowserTest)
#include "FormBrowserTest.moc"
