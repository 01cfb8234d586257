// SPDX-License-Identifier: MIT
// The Readme window on a real X server: its size from the calculator window, the view that
// fills it after every resize, loading once, the hidden load by the About window, and the
// guide from the program's folder with its links.

#include "windows/FormBrowser.h"

#include "runtime/Forms.h"
#include "tests/windows/TestServices.h"
#include "windows/FormMain.h"
#include "windows/FormVersion.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <memory>

using zirazez::FormBrowser;
using zirazez::FormMain;
using zirazez::FormVersion;
using zirazez::runtime::Forms;
using zirazez::runtime::ProgramInfo;

namespace {

// Gives the calculator window an outer size of the test's choosing. Its layout keeps it at
// its designed size, so the layout stops managing it first.
void setCalculatorSize(FormMain& main, QSize size)
{
    if (QLayout* layout = main.layout())
        layout->setEnabled(false);
    main.setFixedSize(size);
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The view's area within the window, which is what the view must cover.
QRect viewRect(const FormBrowser& browser)
{
    return browser.WebBrowser()->geometry();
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
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_session = std::make_unique<Session>(infoWithFolder(m_folder.path()));
    }
    void cleanup()
    {
        m_session.reset();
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
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("the task-bar hint is an X11 window state");
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (xprop.isEmpty())
            QSKIP("xprop is not installed");

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QProcess process;
        process.start(xprop, {QStringLiteral("-id"), QString::number(browser.winId()),
                              QStringLiteral("_NET_WM_STATE")});
        QVERIFY(process.waitForFinished(10000));
        const QString state = QString::fromLocal8Bit(process.readAllStandardOutput());
        QVERIFY2(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")), qPrintable(state));
    }

    void sizeFromCalculator_data()
    {
        QTest::addColumn<QSize>("calculator");
        QTest::addColumn<QSize>("expected");

        QTest::newRow("200 x 300") << QSize(200, 300) << QSize(300, 450);
        QTest::newRow("wide") << QSize(400, 100) << QSize(600, 150);
        QTest::newRow("odd sides") << QSize(281, 355) << QSize(422, 533);
    }

    // The outer size is 1.5 times the calculator's outer size in both directions; the
    // X server runs without a window manager, so the outer size is the client size.
    void sizeFromCalculator()
    {
        QFETCH(QSize, calculator);
        QFETCH(QSize, expected);

        FormMain& main = m_session->forms.show<FormMain>();
        setCalculatorSize(main, calculator);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(main.frameGeometry().size(), calculator);

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTRY_COMPARE(browser.frameGeometry().size(), expected);
        QCOMPARE(viewRect(browser), QRect(QPoint(0, 0), browser.size()));
    }

    void sizeFromCalculatorAsBuilt()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QSize outer = main.frameGeometry().size();

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTRY_COMPARE(browser.frameGeometry().size(),
                     QSize(qRound(outer.width() * 1.5), qRound(outer.height() * 1.5)));
        const QPoint offset = browser.frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("offset %1, %2").arg(offset.x()).arg(offset.y())));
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
        setCalculatorSize(main, QSize(200, 300));
        QTRY_COMPARE(main.frameGeometry().size(), QSize(200, 300));

        FormVersion& version = forms.show<FormVersion>();
        FormBrowser* browser = forms.find<FormBrowser>();
        QVERIFY(browser != nullptr);
        QVERIFY(!browser->isVisible());
        QCOMPARE(browser->size(), QSize(300, 450));
        QVERIFY(browser->WebBrowser()->toPlainText().contains(QStringLiteral("readme.htm")));
        version.CmdOK()->click();
        destroyUnloaded();

        // The calculator's size changes now: a Load at the next showing would follow it.
        setCalculatorSize(main, QSize(100, 100));
        FormBrowser& shown = forms.show<FormBrowser>();
        QCOMPARE(&shown, browser);
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QVERIFY(shown.isEnabled());
        QCOMPARE(shown.size(), QSize(300, 450));
        QCOMPARE(viewRect(shown), QRect(0, 0, 300, 450));
        QCOMPARE(browserWindowCount(), 1);
    }

    void unloadAndLoadAgain()
    {
        Forms& forms = m_session->forms;
        FormMain& main = forms.show<FormMain>();
        setCalculatorSize(main, QSize(200, 300));
        FormBrowser& browser = forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        browser.resize(250, 170);
        QTRY_COMPARE(browser.size(), QSize(250, 170));

        // The close box unloads the window.
        QVERIFY(browser.close());
        QCOMPARE(forms.find<FormBrowser>(), nullptr);
        destroyUnloaded();
        QCOMPARE(browserWindowCount(), 0);

        QVERIFY(writeFile(m_folder.filePath(QStringLiteral("readme.htm")),
                          "<html><body><p>二度目の文書</p></body></html>"));
        setCalculatorSize(main, QSize(240, 160));
        FormBrowser& again = forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTRY_COMPARE(again.size(), QSize(360, 240));
        QVERIFY(again.WebBrowser()->toPlainText().contains(QStringLiteral("二度目の文書")));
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
        setCalculatorSize(main, QSize(200, 300));
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));

        QCOMPARE(browser.documentPath(), path);
        const QString text = browser.WebBrowser()->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        if (content.isEmpty()) {
            // The message names the path, and the window still opens at its size.
            QVERIFY2(text.contains(path), qPrintable(text));
            QVERIFY(browser.WebBrowser()->source().isEmpty());
        } else {
            QCOMPARE(browser.WebBrowser()->source(), QUrl::fromLocalFile(path));
        }
        QTRY_COMPARE(browser.frameGeometry().size(), QSize(300, 450));
    }

    // The guide that the build places beside the program.
    void shipsTheGuide()
    {
        const QString guide = QFINDTESTDATA("../../resources/readme.htm");
        QVERIFY(!guide.isEmpty());
        m_session->services.setProgramInfo(infoWithFolder(QFileInfo(guide).absolutePath()));

        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTextBrowser* view = browser.WebBrowser();
        QCOMPARE(view->documentTitle(), QStringLiteral("Zirazez の使い方"));
        const QString text = view->toPlainText();
        for (const char* phrase : {"2^3^2", "0-5", "Input Error", "MC", "M＋", "Ctrl", "Alt"})
            QVERIFY2(text.contains(QString::fromUtf8(phrase)), phrase);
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
        QTextBrowser* view = browser.WebBrowser();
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
};

QTEST_MAIN(FormBrowserTest)
#include "FormBrowserTest.moc"
