// SPDX-License-Identifier: MIT
// The calculator window's menus on a real X server: Copy and Paste through the system
// clipboard, the Readme and About windows of the Help menu, and the end of the program when
// the calculator window closes, by its menu, its close box or the window system; and the
// context menus that Qt gives the text controls, in Japanese.

#include "windows/FormMain.h"

#include "runtime/Captions.h"
#include "runtime/Forms.h"
#include "runtime/QtTexts.h"
#include "tests/windows/TestServices.h"
#include "windows/FormBrowser.h"
#include "windows/FormVersion.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <memory>

using zirazez::FormBrowser;
using zirazez::FormMain;
using zirazez::FormVersion;
using zirazez::runtime::Forms;
using zirazez::runtime::ProgramInfo;

namespace {

// The reference is to Qt's own clipboard object, so nothing here deletes it. It exists once the
// application object does, which means this must not be called from a static initialiser.
QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

QImage picture()
{
    // A QImage made from a size starts with undefined pixels, so the fill is needed to give it
    // content.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// What the clipboard holds before Paste.
enum class Clipboard { Text, Cleared, PictureOnly };

// Where the caret stands in the formula before Paste.
enum class Caret { AtEnd, AtStart, AllSelected };

enum class Command { Copy, Paste };

// How the calculator window is closed.
enum class CloseBy { MenuClose, MenuCloseByKeys, CloseBox, WindowSystem };

// The Readme window before the calculator window closes.
enum class Readme { NeverOpened, Shown, HiddenByAbout };

} // namespace

// Test tables carry their cells through Qt's meta-type system, so a type used in addColumn and
// QFETCH is declared to it here. The macro specialises a Qt template and therefore has to stand at
// global scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Clipboard)
Q_DECLARE_METATYPE(Caret)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(CloseBy)
Q_DECLARE_METATYPE(Readme)

class FormMainMenuTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt's own texts in Japanese, as the program has them from its start.
    void initTestCase();
    void init();
    void cleanup();

    // QTest finds the table of a test by its name plus "_data", so the two slots have to be
    // renamed together.
    void copyPutsTheResultText_data();
    void copyPutsTheResultText();
    void copyReplacesEveryFormat();
    void paste_data();
    void paste();
    void copyThenPasteByAccessKeys();
    void menuKeysActInTheOrderTyped_data();
    void menuKeysActInTheOrderTyped();
    void keysLeftForAClosedMenuReachTheCalculator_data();
    void keysLeftForAClosedMenuReachTheCalculator();
    void pastedLineBreakFailsTheEvaluation();
    void copyAndPasteLeaveTheFocus_data();
    void copyAndPasteLeaveTheFocus();

    void readmeTwiceLeavesOneWindow();
    void closingEndsTheProgram_data();
    void closingEndsTheProgram();
    void aboutLocksTheCalculator();

    void contextMenusAreJapanese_data();
    void contextMenusAreJapanese();

private:
    // Chooses a menu item as a user does from the keyboard: Alt and the menu's access key
    // open the menu, the item's access key chooses it.
    void chooseByKeys(QMenu* menu, Qt::Key menuKey, Qt::Key itemKey);
    void typeFormula(const QString& text);
    // Reads the caption through the runtime rather than the label's text(), because the label may
    // show line breaks in another form than the caption was given.
    QString caption() const { return zirazez::runtime::labelCaption(*m_lblOutput); }

    // One folder serves all tests, since QTest runs them on a single object. It is declared before
    // the session, so on destruction the session goes first and the folder is removed after it.
    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
    // This pointer and the ones below it are borrowed from the window of the current session. They
    // hold from the end of init until cleanup, and the next init looks them all up again.
    FormMain* m_form = nullptr;
    QPlainTextEdit* m_txtInput = nullptr;
    QLabel* m_lblOutput = nullptr;
    QPushButton* m_cmdExec = nullptr;
    QMenuBar* m_menuBar = nullptr;
};

void FormMainMenuTest::initTestCase()
{
    QVERIFY2(zirazez::runtime::loadJapaneseQtTexts(),
             "Qt's Japanese translations (qt6-translations-l10n) cannot be read");
}

void FormMainMenuTest::init()
{
    QVERIFY(m_folder.isValid());
    // The clipboard outlives a session, so a text left by the row before could satisfy a Copy
    // check that should fail. Emptying it first rules that out.
    clipboard().clear();
    m_session = std::make_unique<Session>(infoWithFolder(m_folder.path()));
    m_form = &m_session->forms.show<FormMain>();
    // There is a focus widget only while one of the program's windows is active, and the window
    // system grants activation in its own time. Keys sent before that would have no target.
    QVERIFY(QTest::qWaitForWindowActive(m_form));

    m_txtInput = &control<QPlainTextEdit>(*m_form, "TxtInput");
    m_lblOutput = &control<QLabel>(*m_form, "LblOutput");
    m_cmdExec = &control<QPushButton>(*m_form, "CmdExec");
    m_menuBar = m_form->findChild<QMenuBar*>();
    QVERIFY(m_menuBar != nullptr);
    // The focus arrives with the activation event, so the comparison is repeated while events are
    // processed instead of being made once.
    QTRY_COMPARE(QApplication::focusWidget(), m_txtInput);
}

void FormMainMenuTest::cleanup()
{
    // Resetting an empty pointer does nothing, so a test may call this in its middle and QTest may
    // call it again afterwards.
    m_session.reset();
    m_form = nullptr;
}

// The first key goes to whatever has the focus, as a real one would, and the second goes to the
// menu itself, because QTest delivers a key to the widget it is given. Each wait is needed: an
// item key sent before the menu is visible would choose nothing, and a caller that went on before
// it closed could still find the popup holding the keyboard.
void FormMainMenuTest::chooseByKeys(QMenu* menu, Qt::Key menuKey, Qt::Key itemKey)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target != nullptr);
    QTest::keyClick(target, menuKey, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, itemKey);
    QTRY_VERIFY(!menu->isVisible());
}

// The text lands at the caret and adds to what is already there. With an empty text no key is
// sent, but the formula box still takes the focus, which the rows with an empty formula rely on.
void FormMainMenuTest::typeFormula(const QString& text)
{
    m_txtInput->setFocus();
    QTest::keyClicks(m_txtInput, text);
}

void FormMainMenuTest::copyPutsTheResultText_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("copied");

    // An empty formula stands for the window as it starts, before any "＝".
    QTest::newRow("right after start") << ""
                                       << "0";
    QTest::newRow("a result") << "1+2"
                              << "3";
    QTest::newRow("a fraction") << "1/8"
                                << "0.125";
    // "1+" lacks its second operand, so the caption becomes the error text. The comparison is
    // exact, and a Copy that trimmed its text would fail in this row alone.
    QTest::newRow("Input Error keeps its trailing space") << "1+"
                                                          << "Input Error ";
}

void FormMainMenuTest::copyPutsTheResultText()
{
    QFETCH(QString, formula);
    QFETCH(QString, copied);

    if (!formula.isEmpty()) {
        typeFormula(formula);
        QTest::mouseClick(m_cmdExec, Qt::LeftButton);
    }
    // Checked before Copy, so a wrong evaluation is reported as such and not as a clipboard error.
    QCOMPARE(caption(), copied);
    // A triggered action runs its directly connected slots before trigger returns, so the
    // clipboard can be read on the next line without waiting.
    control<QAction>(*m_form, "MnuCopy").trigger();
    QCOMPARE(clipboard().text(), copied);
    // The formula is left as it was.
    QCOMPARE(m_form->formula(), formula);
}

void FormMainMenuTest::copyReplacesEveryFormat()
{
    // The clipboard takes ownership of the data object with setMimeData, so the test must not
    // delete it or keep using it.
    auto* held = new QMimeData;
    held->setImageData(picture());
    held->setText(QStringLiteral("earlier text"));
    held->setHtml(QStringLiteral("<b>earlier</b>"));
    clipboard().setMimeData(held);
    // Without this check the later absence of a picture would prove nothing, since the picture
    // might never have reached the clipboard.
    QVERIFY(clipboard().mimeData()->hasImage());

    control<QAction>(*m_form, "MnuCopy").trigger();
    // Fetched anew, because a pointer to the clipboard's data may become invalid once the content
    // changes.
    const QMimeData* data = clipboard().mimeData();
    QVERIFY(data != nullptr);
    // The whole list is compared, so a leftover format fails the test and so does an extra one
    // that Copy might add beside the plain text.
    QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(data->text(), QStringLiteral("0"));
    QVERIFY(!data->hasImage());
    QVERIFY(!data->hasHtml());
}

void FormMainMenuTest::paste_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<Caret>("caret");
    QTest::addColumn<Clipboard>("held");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pasted");

    QTest::newRow("after the formula") << "1+" << Caret::AtEnd << Clipboard::Text << "2"
                                       << "1+2";
    QTest::newRow("into an empty formula") << "" << Caret::AtEnd << Clipboard::Text << "12.5*4"
                                           << "12.5*4";
    QTest::newRow("at the end with the caret at the start")
        << "1+" << Caret::AtStart << Clipboard::Text << "2"
        << "1+2";
    QTest::newRow("at the end with everything selected")
        << "1+" << Caret::AllSelected << Clipboard::Text << "2"
        << "1+2";
    QTest::newRow("line break, tab and wide digits unchanged")
        << "1" << Caret::AtEnd << Clipboard::Text << "+\n2\t３"
        << "1+\n2\t３";
    // The formula box holds a line break as one "\n", whichever way the text ends its lines.
    QTest::newRow("CR LF and a lone CR as one line break each")
        << "1" << Caret::AtEnd << Clipboard::Text << "+\r\n2\r3"
        << "1+\n2\n3";
    QTest::newRow("a character outside the basic plane")
        << "1" << Caret::AtEnd << Clipboard::Text << "+😀"
        << "1+😀";
    QTest::newRow("cleared clipboard") << "1+2" << Caret::AtStart << Clipboard::Cleared << ""
                                       << "1+2";
    QTest::newRow("only a picture") << "1+2" << Caret::AtStart << Clipboard::PictureOnly << ""
                                    << "1+2";
}

void FormMainMenuTest::paste()
{
    QFETCH(QString, formula);
    QFETCH(Caret, caret);
    QFETCH(Clipboard, held);
    QFETCH(QString, text);
    QFETCH(QString, pasted);

    // The formula has to come before the caret is placed, since typing moves the caret. It leaves
    // it at the end, which is why AtEnd needs no step of its own.
    typeFormula(formula);
    switch (caret) {
    case Caret::AtEnd:
        break;
    case Caret::AtStart:
        m_txtInput->moveCursor(QTextCursor::Start);
        break;
    case Caret::AllSelected:
        m_txtInput->selectAll();
        break;
    }
    switch (held) {
    case Clipboard::Text:
        clipboard().setText(text);
        break;
    case Clipboard::Cleared:
        clipboard().clear();
        break;
    case Clipboard::PictureOnly: {
        auto* data = new QMimeData;
        data->setImageData(picture());
        clipboard().setMimeData(data);
        // Confirms that the picture offers no text form, otherwise the row would test an ordinary
        // paste.
        QVERIFY(!clipboard().mimeData()->hasText());
        break;
    }
    }

    control<QAction>(*m_form, "MnuPaste").trigger();
    QCOMPARE(m_form->formula(), pasted);
    // Paste only reads the clipboard.
    if (held == Clipboard::PictureOnly)
        QVERIFY(clipboard().mimeData()->hasImage());
    else
        QCOMPARE(clipboard().text(), text);
}

// Copy takes the 3 from "1+2", Paste appends it to the formula to make "1+23", and the second
// Enter evaluates that to 24. The result is thus carried through the real clipboard and back.
void FormMainMenuTest::copyThenPasteByAccessKeys()
{
    typeFormula(QStringLiteral("1+2"));
    QTest::keyClick(m_txtInput, Qt::Key_Return);
    QCOMPARE(caption(), QStringLiteral("3"));

    chooseByKeys(&control<QMenu>(*m_form, "MnuEdit"), Qt::Key_E, Qt::Key_C);
    // A failed check inside chooseByKeys returns from that method only, so the test has to ask for
    // the failure itself and stop.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(clipboard().text(), QStringLiteral("3"));
    chooseByKeys(&control<QMenu>(*m_form, "MnuEdit"), Qt::Key_E, Qt::Key_P);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_form->formula(), QStringLiteral("1+23"));
    QCOMPARE(m_txtInput->toPlainText(), QStringLiteral("1+23"));

    // The formula as pasted is what "＝" evaluates.
    QTest::keyClick(m_txtInput, Qt::Key_Return);
    QCOMPARE(caption(), QStringLiteral("24"));
    QCOMPARE(m_session->services.beeps, 0);
}

void FormMainMenuTest::menuKeysActInTheOrderTyped_data()
{
    QTest::addColumn<Qt::UIEffect>("effect");
    // In this row the effect is the general switch itself, so the test turns on no particular menu
    // effect.
    QTest::newRow("menus shown at once") << Qt::UI_General;
    // A desktop may ask for menus that roll or fade open; keys typed while one did would go
    // to the formula box instead.
    QTest::newRow("desktop asks for rolling menus") << Qt::UI_AnimateMenu;
    QTest::newRow("desktop asks for fading menus") << Qt::UI_FadeMenu;
}

// Typed at full speed, without waiting for a menu to open: each menu command runs before
// the keys behind it.
void FormMainMenuTest::menuKeysActInTheOrderTyped()
{
    QFETCH(Qt::UIEffect, effect);
    // The window QTest has just built is thrown away, so that the one under test is created with
    // the effects already set.
    cleanup();
    const bool general = QApplication::isEffectEnabled(Qt::UI_General);
    const bool wanted = QApplication::isEffectEnabled(effect);
    QApplication::setEffectEnabled(Qt::UI_General, true);
    QApplication::setEffectEnabled(effect, true);
    // Effects belong to the whole application. The guard puts them back on every way out, a failed
    // comparison included, so the tests that follow don't inherit them.
    const auto restore = qScopeGuard([&] {
        QApplication::setEffectEnabled(effect, wanted);
        QApplication::setEffectEnabled(Qt::UI_General, general);
    });
    init();

    // "3" is copied and appended, "1+23" gives 24, and "*2" is typed after that evaluation, so the
    // result stays 24. Had "*2" overtaken the Enter, the result would be 47.
    typeKeys(*m_form, {"1+2", "<Return>", "<Alt+E>", "c", "<Alt+E>", "p", "<Return>", "*2"});
    QCOMPARE(clipboard().text(), QStringLiteral("3"));
    QCOMPARE(m_form->formula(), QStringLiteral("1+23*2"));
    QCOMPARE(caption(), QStringLiteral("24"));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::focusWidget(), m_txtInput);
}

void FormMainMenuTest::keysLeftForAClosedMenuReachTheCalculator_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("memory");

    // The first part leaves 3 as the result and on the clipboard. Then Alt+M stores the 3, "*2"
    // makes "1+2*2", Enter gives 5, and Paste appends the copied 3 to make "1+2*23".
    QTest::newRow("access keys, typing, Enter and the menu again")
        << QStringList{"1+2", "<Return>", "<Alt+E>", "c"}
        << QStringList{"<Alt+M>", "*2", "<Return>", "<Alt+E>", "p"} << "1+2*23"
        << "5"
        << "3";
    // Three Tabs lead to the MS button. The Enter behind the menu command has to press that
    // button, which stores 4 and hands the focus to the formula box for "+1". If it evaluated
    // instead, the memory would stay empty.
    QTest::newRow("Enter on the button that had the focus")
        << QStringList{"4", "<Return>", "<Tab>", "<Tab>", "<Tab>", "<Alt+E>", "c"}
        << QStringList{"<Return>", "+1"} << "4+1"
        << "4"
        << "4";
}

// While a menu is open it holds the keyboard, so the window system addresses the keys typed
// right behind a menu command to the menu's own window; they arrive when the menu has
// closed. They act on the calculator as if typed there.
void FormMainMenuTest::keysLeftForAClosedMenuReachTheCalculator()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, formula);
    QFETCH(QString, result);
    QFETCH(QString, memory);

    typeKeys(*m_form, before);
    auto& edit = control<QMenu>(*m_form, "MnuEdit");
    // The menu has to be closed at this point, or the second batch would be handled as ordinary
    // menu keys.
    QVERIFY(!edit.isVisible());
    typeKeys(edit, after);
    QCOMPARE(m_form->formula(), formula);
    QCOMPARE(caption(), result);
    QCOMPARE(control<QLabel>(*m_form, "LblMemory").text(), memory);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::focusWidget(), m_txtInput);
}

// Paste accepts the line break, and it is the evaluation that rejects it with one beep. The
// formula is compared again at the end because a failed evaluation must leave it in place.
void FormMainMenuTest::pastedLineBreakFailsTheEvaluation()
{
    clipboard().setText(QStringLiteral("1+\n2"));
    control<QAction>(*m_form, "MnuPaste").trigger();
    QCOMPARE(m_form->formula(), QStringLiteral("1+\n2"));

    QTest::mouseClick(m_cmdExec, Qt::LeftButton);
    QCOMPARE(m_session->services.beeps, 1);
    QCOMPARE(caption(), QStringLiteral("Input Error "));
    QCOMPARE(m_form->formula(), QStringLiteral("1+\n2"));
}

void FormMainMenuTest::copyAndPasteLeaveTheFocus_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("focusOn");

    QTest::newRow("Copy from the formula") << Command::Copy << "TxtInput";
    QTest::newRow("Copy from a memory button") << Command::Copy << "CmdMemory2";
    QTest::newRow("Paste from the formula") << Command::Paste << "TxtInput";
    QTest::newRow("Paste from a memory button") << Command::Paste << "CmdMemory2";
}

void FormMainMenuTest::copyAndPasteLeaveTheFocus()
{
    QFETCH(Command, command);
    QFETCH(QString, focusOn);

    QWidget* target = &control(*m_form, focusOn);
    typeFormula(QStringLiteral("7"));
    // Gives each command a visible effect: Paste turns "7" into "7+1", while Copy has to replace
    // "+1" with "0", as the 7 has not been evaluated.
    clipboard().setText(QStringLiteral("+1"));
    // Comes after typeFormula, which moves the focus to the formula box.
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    chooseByKeys(&control<QMenu>(*m_form, "MnuEdit"), Qt::Key_E,
                 command == Command::Copy ? Qt::Key_C : Qt::Key_P);
    if (QTest::currentTestFailed())
        return;
    // The command did run, and the focus came back where it was.
    if (command == Command::Copy)
        QCOMPARE(clipboard().text(), QStringLiteral("0"));
    else
        QCOMPARE(m_form->formula(), QStringLiteral("7+1"));
    QTRY_COMPARE(QApplication::focusWidget(), target);
}

void FormMainMenuTest::readmeTwiceLeavesOneWindow()
{
    Forms& forms = m_session->forms;
    chooseByKeys(&control<QMenu>(*m_form, "MnuHelp"), Qt::Key_H, Qt::Key_S);
    if (QTest::currentTestFailed())
        return;
    FormBrowser* browser = forms.find<FormBrowser>();
    QVERIFY(browser != nullptr);
    // The window has to be on screen before it is resized and hidden, so that its first showing
    // can't interfere with either.
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    // The calculator stays usable beside it.
    QVERIFY(m_form->isEnabled());

    // A Load would open the document again over this text, and size the window again.
    const QString marker = QStringLiteral("not loaded again");
    control<QTextBrowser>(*browser, "WebBrowser").setPlainText(marker);
    browser->resize(230, 190);
    QTRY_COMPARE(browser->size(), QSize(230, 190));
    // Hidden but still loaded, so the second Readme command has to bring back this same window.
    browser->hide();

    control<QAction>(*m_form, "MnuReadme").trigger();
    QCOMPARE(forms.find<FormBrowser>(), browser);
    QVERIFY(browser->isVisible());
    QCOMPARE(control<QTextBrowser>(*browser, "WebBrowser").toPlainText(), marker);
    QCOMPARE(browser->size(), QSize(230, 190));
    QCOMPARE(browserWindowCount(), 1);
}

void FormMainMenuTest::closingEndsTheProgram_data()
{
    QTest::addColumn<CloseBy>("closeBy");
    QTest::addColumn<Readme>("readme");

    QTest::newRow("Close, Readme never opened") << CloseBy::MenuClose << Readme::NeverOpened;
    QTest::newRow("Close, Readme open") << CloseBy::MenuClose << Readme::Shown;
    QTest::newRow("Close, Readme hidden by About") << CloseBy::MenuClose << Readme::HiddenByAbout;
    QTest::newRow("Alt+E X, Readme open") << CloseBy::MenuCloseByKeys << Readme::Shown;
    QTest::newRow("close box, Readme never opened") << CloseBy::CloseBox << Readme::NeverOpened;
    QTest::newRow("close box, Readme open") << CloseBy::CloseBox << Readme::Shown;
    QTest::newRow("window system, Readme open") << CloseBy::WindowSystem << Readme::Shown;
    QTest::newRow("window system, Readme hidden by About")
        << CloseBy::WindowSystem << Readme::HiddenByAbout;
}

void FormMainMenuTest::closingEndsTheProgram()
{
    QFETCH(CloseBy, closeBy);
    QFETCH(Readme, readme);
    Forms& forms = m_session->forms;

    switch (readme) {
    case Readme::NeverOpened:
        break;
    case Readme::Shown:
        control<QAction>(*m_form, "MnuReadme").trigger();
        QVERIFY(QTest::qWaitForWindowExposed(forms.find<FormBrowser>()));
        break;
    // Opening and closing About leaves a Readme window that is loaded but not visible. It has to
    // go with the calculator too, or the program would keep a window nobody can see.
    case Readme::HiddenByAbout: {
        control<QAction>(*m_form, "MnuVersion").trigger();
        FormVersion* version = forms.find<FormVersion>();
        QVERIFY(version != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(version));
        QTest::mouseClick(&control<QPushButton>(*version, "CmdOK"), Qt::LeftButton);
        QCOMPARE(forms.find<FormVersion>(), nullptr);
        QVERIFY(m_form->isEnabled());
        break;
    }
    }
    // A QPointer turns null when its object is destroyed, so the test can ask about both windows
    // later without touching freed memory. They are taken now because find returns nothing for
    // them after the closing.
    const QPointer<FormMain> main = m_form;
    const QPointer<FormBrowser> browser = forms.find<FormBrowser>();
    QCOMPARE(browser != nullptr, readme != Readme::NeverOpened);
    if (browser != nullptr)
        QCOMPARE(browser->isVisible(), readme == Readme::Shown);
    destroyUnloaded();
    // The count has to be 0 here for the 1 below to come from the closing alone, and not from the
    // About window that some rows have closed.
    QCOMPARE(m_session->ended.count(), 0);

    switch (closeBy) {
    case CloseBy::MenuClose:
        control<QAction>(*m_form, "MnuClose").trigger();
        break;
    case CloseBy::MenuCloseByKeys:
        // The Readme window may have taken the activation when it opened, and access keys need the
        // calculator to have it.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        m_txtInput->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), m_txtInput);
        chooseByKeys(&control<QMenu>(*m_form, "MnuEdit"), Qt::Key_E, Qt::Key_X);
        break;
    case CloseBy::CloseBox:
        QVERIFY(m_form->close());
        break;
    case CloseBy::WindowSystem:
        // Closes the QWindow beneath the widget, the path a close request from the window system
        // takes, instead of calling the widget's own close.
        QVERIFY(m_form->windowHandle()->close());
        break;
    }

    QCOMPARE(forms.find<FormMain>(), nullptr);
    QCOMPARE(forms.find<FormBrowser>(), nullptr);
    QVERIFY(!forms.anyLoaded());
    QCOMPARE(m_session->ended.count(), 1);
    // The forms are already gone from the list, but their objects are destroyed in a separate
    // step. The pointers are checked for null after this call for that reason.
    destroyUnloaded();
    QVERIFY(main.isNull());
    QVERIFY(browser.isNull());
    QCOMPARE(browserWindowCount(), 0);
    // Destroying the windows announces nothing more.
    QCoreApplication::processEvents();
    QCOMPARE(m_session->ended.count(), 1);
}

void FormMainMenuTest::aboutLocksTheCalculator()
{
    Forms& forms = m_session->forms;
    control<QAction>(*m_form, "MnuVersion").trigger();
    FormVersion* version = forms.find<FormVersion>();
    QVERIFY(version != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(version));

    QVERIFY(!m_form->isEnabled());
    QVERIFY(!m_menuBar->isEnabled());
    // Neither the close box nor the window system can close it.
    QVERIFY(!m_form->close());
    QVERIFY(!m_form->windowHandle()->close());
    QCOMPARE(forms.find<FormMain>(), m_form);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_session->ended.count(), 0);

    // Even brought to the front, the calculator's menus open neither by their access keys
    // nor by a click on the menu bar.
    m_form->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), m_form->windowHandle());
    QTest::keyClick(m_form->windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(m_form->windowHandle(), Qt::Key_H, Qt::AltModifier);
    const QRect editItem =
        m_menuBar->actionGeometry(control<QMenu>(*m_form, "MnuEdit").menuAction());
    QVERIFY(editItem.isValid());
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      m_menuBar->mapTo(m_form, editItem.center()));
    QCoreApplication::processEvents();
    QVERIFY(!control<QMenu>(*m_form, "MnuEdit").isVisible());
    QVERIFY(!control<QMenu>(*m_form, "MnuHelp").isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(forms.find<FormVersion>(), version);

    QTest::mouseClick(&control<QPushButton>(*version, "CmdOK"), Qt::LeftButton);
    QCOMPARE(forms.find<FormVersion>(), nullptr);
    QVERIFY(m_form->isEnabled());
    QVERIFY(m_menuBar->isEnabled());
    FormBrowser* browser = forms.find<FormBrowser>();
    QVERIFY(browser != nullptr);
    QVERIFY(browser->isEnabled());
    QVERIFY(!browser->isVisible());

    // With the About window gone, the same key and the same click open the menus again. It is
    // destroyed first, so that no late focus event of the window manager's reaches it.
    destroyUnloaded();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QTest::keyClick(m_form->windowHandle(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(control<QMenu>(*m_form, "MnuHelp").isVisible());
    control<QMenu>(*m_form, "MnuHelp").close();
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      m_menuBar->mapTo(m_form, editItem.center()));
    QTRY_VERIFY(control<QMenu>(*m_form, "MnuEdit").isVisible());
    control<QMenu>(*m_form, "MnuEdit").close();
}

void FormMainMenuTest::contextMenusAreJapanese_data()
{
    QTest::addColumn<bool>("readme");
    QTest::addColumn<QStringList>("items");

    // The items as the window system shows them, each up to its shortcut; a separator is "".
    QTest::newRow("formula box") << false
                                 << QStringList{
                                        "元に戻す(&U)", "やり直す(&R)", "",     "切り取り(&T)",
                                        "コピー(&C)",   "貼り付け(&P)", "削除", "",
                                        "すべてを選択"};
    QTest::newRow("Readme window")
        << true << QStringList{"コピー(&C)", "リンクの場所をコピー(&L)", "", "すべてを選択"};
}

// A right click in a text control opens the context menu that Qt makes for it; its items are
// Qt's texts, which are in Japanese like the window's own menus whatever the locale.
void FormMainMenuTest::contextMenusAreJapanese()
{
    QFETCH(bool, readme);
    QFETCH(QStringList, items);

    QWidget* target = m_txtInput->viewport();
    if (readme) {
        FormBrowser& browser = m_session->forms.show<FormBrowser>();
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        target = control<QTextBrowser>(browser, "WebBrowser").viewport();
    } else {
        typeFormula(QStringLiteral("1+2"));
    }
    QWindow* window = target->window()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, {},
                      target->mapTo(target->window(), target->rect().center()));
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
    const auto close = qScopeGuard([menu] { menu->close(); });

    QStringList shown;
    for (const QAction* action : menu->actions())
        shown.append(action->text().section(u'\t', 0, 0));
    QCOMPARE(shown, items);
}

// Supplies main with a QApplication, which widgets need. The class is declared in a source file,
// so its moc output has to be included below it.
QTEST_MAIN(FormMainMenuTest)
#include "FormMainMenuTest.moc"
