// SPDX-License-Identifier: MIT
// The calculator window under input nobody planned for, on a real X server: pastes of
// megabytes, a clipboard that holds no text or whose owner does not answer, and a guide that
// cannot be read or is no document at all. Each case checks what the user sees afterwards:
// the result, the beeps and the formula box, which keeps every code unit it was given.
//
// Another program's clipboard is played by this executable itself, started again with
// --clipboard-owner KIND: it owns the clipboard with the data of that kind until it ends.

#include "TestServices.h"

#include "runtime/Captions.h"
#include "runtime/Forms.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/types.h>

using zirazez::FormBrowser;
using zirazez::FormMain;

namespace {

const QString InputError = QStringLiteral("Input Error ");
constexpr char OwnerOption[] = "--clipboard-owner";

// What a clipboard holds in a test, by the name given to --clipboard-owner.
QMimeData* clipboardContent(const QString& kind)
{
    auto* data = new QMimeData;
    if (kind == u"image") {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
    } else if (kind == u"octet-stream") {
        data->setData(QStringLiteral("application/octet-stream"),
                      QByteArray("\x00\x01\xfe\xff", 4));
    } else if (kind == u"text") {
        data->setText(QStringLiteral("5"));
    }
    return data;
}

// The other program: owns the clipboard with the content of the kind, says "ready" on stdout
// and waits to be ended.
int holdClipboard(int argc, char* argv[], const char* kind)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::clipboard()->setMimeData(clipboardContent(QString::fromLatin1(kind)));
    std::puts("ready");
    std::fflush(stdout);
    return QGuiApplication::exec();
}

// The other program that owns the clipboard, while this object lives.
class ClipboardOwner
{
public:
    enum class Answers { Yes, No };

    ClipboardOwner(const QString& kind, Answers answers)
    {
        // Qt learns of the new owner by an event from the X server; until it has, it would
        // answer from what it knew of the clipboard before.
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(OwnerOption), kind});
        m_ready = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready" &&
                  (!changed.isEmpty() || changed.wait(10000));
        // Stopped, it still owns the clipboard but answers no request for its content.
        if (m_ready && answers == Answers::No)
            m_stopped = ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP) == 0;
        m_ready = m_ready && (answers == Answers::Yes || m_stopped);
    }
    ~ClipboardOwner() { end(); }

    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    bool ready() const { return m_ready; }

    // Ends the program; the X server then leaves the clipboard without an owner.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        if (m_stopped)
            ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    bool m_ready = false;
    bool m_stopped = false;
};

// Where two long texts first differ, for a failure message that does not print megabytes.
QByteArray firstDifference(const QString& actual, const QString& expected)
{
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return QStringLiteral("lengths %1 and %2, first difference at %3")
        .arg(actual.size())
        .arg(expected.size())
        .arg(at)
        .toUtf8();
}

// Lines of digits and operators, each ended by a line feed, to at least `size` code units.
QString manyLines(qsizetype size)
{
    const QString line = QStringLiteral("12.5*(3+4)^2-7/8+1234567890\n");
    QString text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    return text;
}

// Moves the X pointer off the window and onto it through the X server, as a user's hand would,
// and waits until the window has seen it come.
bool pointerEnters(QWidget& window)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        return false;
    const QRect frame = window.frameGeometry();
    const QPoint outside = frame.bottomRight() + QPoint(20, 20);
    const QPoint inside = frame.center();
    const auto move = [&xdotool](QPoint to) {
        return QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(to.x()),
                                           QString::number(to.y())}) == 0;
    };
    return move(outside) && QTest::qWaitFor([&window] { return !window.underMouse(); }) &&
           move(inside) && QTest::qWaitFor([&window] { return window.underMouse(); });
}

} // namespace

class HostileInputTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pasteAndEvaluate_data();
    void pasteAndEvaluate();
    void pasteTakesOnlyText_data();
    void pasteTakesOnlyText();
    void copyWithoutOwner_data();
    void copyWithoutOwner();
    void readmeThatCannotBeShown_data();
    void readmeThatCannotBeShown();

private:
    void paste() { control<QAction>(*m_main, "MnuPaste").trigger(); }
    void copy() { control<QAction>(*m_main, "MnuCopy").trigger(); }
    void evaluate()
    {
        QTest::mouseClick(&control<QPushButton>(*m_main, "CmdExec"), Qt::LeftButton);
    }
    QString result() const
    {
        return zirazez::runtime::labelCaption(control<QLabel>(*m_main, "LblOutput"));
    }
    QPlainTextEdit* txtInput() const { return &control<QPlainTextEdit>(*m_main, "TxtInput"); }

    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
    FormMain* m_main = nullptr;
};

void HostileInputTest::init()
{
    QVERIFY(m_folder.isValid());
    m_session = std::make_unique<Session>(infoWithFolder(m_folder.path()));
    m_main = &m_session->forms.show<FormMain>();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void HostileInputTest::cleanup()
{
    m_session.reset();
    m_main = nullptr;
    QGuiApplication::clipboard()->clear();
}

void HostileInputTest::pasteAndEvaluate_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");

    // A line feed is not in the formula's alphabet.
    QTest::newRow("10 MiB of lines") << manyLines(10 * 1024 * 1024) << InputError << 1;
    // 99,999 tokens, far beyond the 100 the engine holds.
    QTest::newRow("100,000 characters of 1+1+...")
        << QStringLiteral("1+").repeated(49'999) + QStringLiteral("11") << InputError << 1;
    // One number token, far beyond the largest double.
    QTest::newRow("one number of 100,000 digits")
        << QStringLiteral("9").repeated(100'000) << InputError << 1;
    // One number token 10^-99998, which is 0 as a double: not a fault.
    QTest::newRow("0.000...01 of 100,000 characters")
        << QStringLiteral("0.") + QStringLiteral("0").repeated(99'997) + QStringLiteral("1")
        << QStringLiteral("0") << 0;
    // Spaces are skipped wherever they stand.
    QTest::newRow("1+2 among 100,000 characters of spaces")
        << QStringLiteral(" ").repeated(49'998) + QStringLiteral("1+2") +
               QStringLiteral(" ").repeated(49'999)
        << QStringLiteral("3") << 0;
}

// The pasted text goes into the box whole, and "＝" on it gives its answer with one beep for a
// rejection; the box still holds the text afterwards.
void HostileInputTest::pasteAndEvaluate()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(int, beeps);

    m_session->services.setClipboardText(pasted);
    paste();
    QVERIFY2(m_main->formula() == pasted, firstDifference(m_main->formula(), pasted));

    evaluate();
    QCOMPARE(result(), shown);
    QCOMPARE(m_session->services.beeps, beeps);
    QVERIFY2(m_main->formula() == pasted, firstDifference(m_main->formula(), pasted));
    QVERIFY(txtInput()->hasFocus());
}

void HostileInputTest::pasteTakesOnlyText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("formula");

    QTest::newRow("an image from this program") << "image"
                                                << "this"
                                                << "1+2";
    QTest::newRow("bytes from this program") << "octet-stream"
                                             << "this"
                                             << "1+2";
    QTest::newRow("an image from another program") << "image"
                                                   << "another"
                                                   << "1+2";
    QTest::newRow("bytes from another program") << "octet-stream"
                                                << "another"
                                                << "1+2";
    // The other program's text does arrive when it answers.
    QTest::newRow("text from another program") << "text"
                                               << "another"
                                               << "1+25";
    QTest::newRow("cleared") << ""
                             << "nobody"
                             << "1+2";
    // Qt gives up waiting for the answer and reads no text.
    QTest::newRow("text from a program that does not answer") << "text"
                                                              << "stopped"
                                                              << "1+2";
}

// Paste appends the clipboard's text and nothing else: a clipboard that gives no text leaves
// the formula, the result and the beeps as they were.
void HostileInputTest::pasteTakesOnlyText()
{
    QFETCH(QString, kind);
    QFETCH(QString, owner);
    QFETCH(QString, formula);

    QTest::keyClicks(txtInput(), QStringLiteral("1+2"));
    evaluate();
    QCOMPARE(result(), QStringLiteral("3"));

    std::unique_ptr<ClipboardOwner> other;
    if (owner == u"this") {
        QGuiApplication::clipboard()->setMimeData(clipboardContent(kind));
    } else if (owner == u"nobody") {
        QGuiApplication::clipboard()->clear();
    } else {
        other = std::make_unique<ClipboardOwner>(
            kind, owner == u"stopped" ? ClipboardOwner::Answers::No : ClipboardOwner::Answers::Yes);
        QVERIFY(other->ready());
    }

    paste();
    QCOMPARE(m_main->formula(), formula);
    QCOMPARE(result(), QStringLiteral("3"));
    QCOMPARE(m_session->services.beeps, 0);
}

void HostileInputTest::copyWithoutOwner_data()
{
    QTest::addColumn<QString>("owner");

    QTest::newRow("cleared") << "nobody";
    QTest::newRow("its owner has ended") << "ended";
    QTest::newRow("its owner does not answer") << "stopped";
}

// Copy takes the clipboard whoever held it, and the result text is there afterwards.
void HostileInputTest::copyWithoutOwner()
{
    QFETCH(QString, owner);

    QTest::keyClicks(txtInput(), QStringLiteral("6*7"));
    evaluate();
    QCOMPARE(result(), QStringLiteral("42"));

    std::unique_ptr<ClipboardOwner> other;
    if (owner == u"nobody") {
        QGuiApplication::clipboard()->clear();
    } else {
        other = std::make_unique<ClipboardOwner>(
            QStringLiteral("image"),
            owner == u"stopped" ? ClipboardOwner::Answers::No : ClipboardOwner::Answers::Yes);
        QVERIFY(other->ready());
        if (owner == u"ended")
            other->end();
    }

    // The user comes to the window to choose Copy. The X server takes the clipboard only from
    // a request newer than the last change of its owner, and Qt dates its request by the
    // newest input event it has seen; events made inside this process carry no date.
    QVERIFY(pointerEnters(*m_main));
    copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    QCOMPARE(m_main->formula(), QStringLiteral("6*7"));
}

void HostileInputTest::readmeThatCannotBeShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no permission to read") << "unreadable"
                                           << "readme.htm を開けません。";
    // Anything may be shown of it; the window must open with it.
    QTest::newRow("5 MB of random bytes") << "random"
                                          << "";
}

// The guide from the program's folder through the Readme command: an unreadable file is
// reported in Japanese, and a file of no document opens without harm.
void HostileInputTest::readmeThatCannotBeShown()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);

    const QString path = m_folder.filePath(QStringLiteral("readme.htm"));
    QFile file(path);
    bool restorePermissions = false;
    const auto restore = qScopeGuard([&] {
        if (restorePermissions)
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    });
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (kind == u"random") {
        QByteArray bytes(5'000'000, Qt::Uninitialized);
        QRandomGenerator generator(20240611);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QVERIFY(file.write(bytes) == bytes.size());
    } else {
        QVERIFY(file.write("<html><body><p>読める文書</p></body></html>") > 0);
    }
    file.close();
    if (kind == u"unreadable") {
        QVERIFY(file.setPermissions({}));
        // The next row writes the guide again, which a user other than root may do only once
        // it is the owner's to write.
        restorePermissions = true;
        if (QFile probe(path); probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission (root)");
    }

    control<QAction>(*m_main, "MnuReadme").trigger();
    FormBrowser* browser = m_session->forms.find<FormBrowser>();
    QVERIFY(browser != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    const QString text = control<QTextBrowser>(*browser, "WebBrowser").toPlainText();
    if (shown.isEmpty()) {
        QCOMPARE(control<QTextBrowser>(*browser, "WebBrowser").source(), QUrl::fromLocalFile(path));
    } else {
        QVERIFY2(text.contains(shown), qPrintable(text));
        QVERIFY2(text.contains(path), qPrintable(text));
    }
    // The calculator stays usable beside it.
    QTest::keyClicks(txtInput(), QStringLiteral("2^10"));
    evaluate();
    QCOMPARE(result(), QStringLiteral("1024"));
}

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], OwnerOption) == 0)
        return holdClipboard(argc, argv, argv[2]);
    QApplication app(argc, argv);
    HostileInputTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "HostileInputTest.moc"
