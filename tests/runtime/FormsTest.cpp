// SPDX-License-Identifier: MIT
// The window lifetime rules and the default and cancel buttons, on small windows of the
// test's own.

#include "runtime/Forms.h"
#include "runtime/Services.h"
#include "runtime/Twips.h"
#include "tests/windows/TestServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

using zirazez::runtime::Form;
using zirazez::runtime::Forms;
using zirazez::runtime::ProgramInfo;

namespace {

// A window that counts its Load and Unload handlers and the presses of its three buttons.
class CountingForm : public Form
{
public:
    // The parent passed to each widget makes the form own it, so the raw pointers kept below stay
    // valid exactly as long as the form does.
    explicit CountingForm(Forms& forms) : Form(forms)
    {
        auto* layout = new QVBoxLayout(this);
        text = new QPlainTextEdit(this);
        defaultButton = new QPushButton(QStringLiteral("default"), this);
        cancelButton = new QPushButton(QStringLiteral("cancel"), this);
        otherButton = new QPushButton(QStringLiteral("&other"), this);
        // Two buttons share the access key Alt+S.
        firstTwin = new QPushButton(QStringLiteral("&same"), this);
        secondTwin = new QPushButton(QStringLiteral("&sane"), this);
        // The casts give the braced list a single element type; without them the mix of
        // QPlainTextEdit* and QPushButton* would not deduce.
        for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(defaultButton),
                           static_cast<QWidget*>(cancelButton), static_cast<QWidget*>(otherButton),
                           static_cast<QWidget*>(firstTwin), static_cast<QWidget*>(secondTwin)})
            layout->addWidget(w);
        // Both buttons must exist by now, since the form is told which of its children Return and
        // Escape stand for.
        setDefaultButton(defaultButton);
        setCancelButton(cancelButton);
        connect(defaultButton, &QPushButton::clicked, this, [this] { ++defaultPresses; });
        connect(cancelButton, &QPushButton::clicked, this, [this] { ++cancelPresses; });
        connect(otherButton, &QPushButton::clicked, this, [this] { ++otherPresses; });
        // The twins share one counter, so a zero there proves that neither of them was pressed.
        connect(firstTwin, &QPushButton::clicked, this, [this] { ++twinPresses; });
        connect(secondTwin, &QPushButton::clicked, this, [this] { ++twinPresses; });
        ++constructed;
    }

    void load() override { ++loads; }
    void unload() override { ++unloads; }

    // These three are static because the tests read them after the window is destroyed, or before
    // one exists. They outlive a test as well, so init() has to reset them. The press counters
    // below belong to one window and start at 0 with it.
    static inline int constructed = 0;
    static inline int loads = 0;
    static inline int unloads = 0;
    int defaultPresses = 0;
    int cancelPresses = 0;
    int otherPresses = 0;
    int twinPresses = 0;
    QPlainTextEdit* text;
    QPushButton* defaultButton;
    QPushButton* cancelButton;
    QPushButton* otherButton;
    QPushButton* firstTwin;
    QPushButton* secondTwin;
};

// A second kind of window, whose Unload takes the first one down with it.
class OwnerForm : public Form
{
public:
    using Form::Form;
    // Runs while this window is itself being unloaded, so one unload is nested in the other.
    void unload() override { forms().unload<CountingForm>(); }
};

} // namespace

// Each slot works on a new session and shares only the static counters of CountingForm with the
// others, so the slots do not depend on their order. Those that send keys wait for the window to
// become active first, because a widget gets the keyboard focus only in an active window.
class FormsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test has a run of the windows of its own.
    void init()
    {
        // A count left by the previous test would break the exact comparisons, such as one load
        // after the first use.
        CountingForm::constructed = 0;
        CountingForm::loads = 0;
        CountingForm::unloads = 0;
        m_session = std::make_unique<Session>(ProgramInfo::fromBuild());
    }

    // QtTest calls this after a failed test too, so a session never reaches the next one.
    void cleanup() { m_session.reset(); }

    void useLoadsOnceAndHidden()
    {
        Forms& forms = m_session->forms;
        // find() only looks the window up, while get() creates it on demand, so this check has to
        // come before the first get().
        QVERIFY(forms.find<CountingForm>() == nullptr);
        CountingForm& first = forms.get<CountingForm>();
        CountingForm& second = forms.get<CountingForm>();
        QCOMPARE(&first, &second);
        QCOMPARE(CountingForm::constructed, 1);
        QCOMPARE(CountingForm::loads, 1);
        QVERIFY(!first.isVisible());
    }

    void showingALoadedWindowOnlyMakesItVisible()
    {
        Forms& forms = m_session->forms;
        forms.get<CountingForm>();
        // The window is already loaded by get() above, so neither this call nor the repeated
        // show() may raise the load count past 1.
        CountingForm& shown = forms.show<CountingForm>();
        QVERIFY(shown.isVisible());
        forms.show<CountingForm>();
        QCOMPARE(CountingForm::loads, 1);
    }

    void unloadDestroysAndALaterUseLoadsAfresh()
    {
        Forms& forms = m_session->forms;
        // A QPointer turns null when its object is destroyed, which makes the moment of
        // destruction observable; a plain pointer would dangle.
        QPointer<CountingForm> first = &forms.show<CountingForm>();
        forms.unload<CountingForm>();
        QCOMPARE(CountingForm::unloads, 1);
        QVERIFY(forms.find<CountingForm>() == nullptr);
        // Right after the unload the window is no longer found but the object still exists,
        // hidden. Its destruction comes later, so the next line runs the event loop until the
        // pointer is null.
        QVERIFY(!first->isVisible());
        QTRY_VERIFY(first.isNull());

        forms.get<CountingForm>();
        QCOMPARE(CountingForm::loads, 2);
    }

    void unloadingAWindowThatIsNotLoadedDoesNothing()
    {
        Forms& forms = m_session->forms;
        forms.unload<CountingForm>();
        // Unloading must not create the window merely to unload it, nor end the run.
        QCOMPARE(CountingForm::constructed, 0);
        QCOMPARE(CountingForm::unloads, 0);
        QCOMPARE(m_session->ended.count(), 0);
    }

    void theRunEndsWithTheLastLoadedWindow()
    {
        Forms& forms = m_session->forms;
        forms.show<OwnerForm>();
        forms.get<CountingForm>(); // loaded, hidden
        // One call takes both windows down, the hidden one through OwnerForm::unload(), yet the
        // end of the run is signalled once, not once per window.
        forms.unload<OwnerForm>();
        QCOMPARE(CountingForm::unloads, 1);
        QVERIFY(!forms.anyLoaded());
        QCOMPARE(m_session->ended.count(), 1);
    }

    void closeBoxUnloadsUnlessDisabled()
    {
        Forms& forms = m_session->forms;
        CountingForm& form = forms.show<CountingForm>();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        form.setEnabled(false);
        // close() returns false when the window refuses the close event; the window must then
        // still be the loaded one.
        QVERIFY(!form.close());
        QCOMPARE(forms.find<CountingForm>(), &form);

        form.setEnabled(true);
        QVERIFY(form.close());
        QCOMPARE(CountingForm::unloads, 1);
        QVERIFY(forms.find<CountingForm>() == nullptr);
    }

    void returnPressesTheDefaultButtonFromATextBox()
    {
        CountingForm& form = shown();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.text->setFocus();

        // Return and the keypad's Enter, each without and with Shift, make the four presses
        // expected. The empty text shows that none of them also put a line break in the box.
        QTest::keyClick(form.text, Qt::Key_Return);
        QTest::keyClick(form.text, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(form.text, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(form.text, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        QCOMPARE(form.defaultPresses, 4);
        QCOMPARE(form.text->toPlainText(), QString());

        // With Ctrl or Alt the key is the text box's own.
        QTest::keyClick(form.text, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(form.text, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(form.defaultPresses, 4);
    }

    void returnPressesTheFocusedButtonInstead()
    {
        CountingForm& form = shown();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.otherButton->setFocus();

        QTest::keyClick(form.otherButton, Qt::Key_Return);
        QCOMPARE(form.otherPresses, 1);
        QCOMPARE(form.defaultPresses, 0);
    }

    void escapePressesTheCancelButtonAnywhere()
    {
        CountingForm& form = shown();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        for (QWidget* focus :
             {static_cast<QWidget*>(form.text), static_cast<QWidget*>(form.otherButton)}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QTest::keyClick(focus, Qt::Key_Escape, Qt::ShiftModifier);
        }
        // Two focus widgets times two keys, Escape and Shift+Escape, give 4.
        QCOMPARE(form.cancelPresses, 4);
        QCOMPARE(form.otherPresses, 0);
    }

    // Every key that presses a button has run its Click by the time the key has been
    // delivered, before any later key and without the event loop running in between.
    void keysPressButtonsAtOnce()
    {
        CountingForm& form = shown();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The window handle exists because the form has been shown. Keys sent to it go to
        // whichever widget has the focus, as real ones do.
        QWindow* window = form.windowHandle();
        form.text->setFocus();

        QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(form.otherPresses, 1);
        // The access key presses the button without taking the focus there.
        QCOMPARE(QApplication::focusWidget(), form.text);

        form.otherButton->setFocus();
        // Only the press is sent here, and the count already rises from 1 to 2; a plain
        // QPushButton would click on the release.
        QTest::keyPress(window, Qt::Key_Space);
        QCOMPARE(form.otherPresses, 2);
        // Held down, Space repeats nothing; let go, it presses nothing more.
        for (int i = 0; i < 2; ++i) {
            // The last argument marks the event as auto-repeat, which QTest::keyPress cannot do.
            // sendEvent() delivers it at once and takes no ownership, so it may live on the stack.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                             true);
            QApplication::sendEvent(form.otherButton, &repeat);
        }
        QTest::keyRelease(window, Qt::Key_Space);
        QCOMPARE(form.otherPresses, 2);
        QVERIFY(!form.otherButton->isDown());
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(form.otherPresses, 3);
        QCOMPARE(form.defaultPresses, 0);
    }

    // An access key that two buttons share presses neither: it moves the focus between them,
    // so that Space or Enter can press the one wanted.
    void aSharedAccessKeyOnlyMovesTheFocus()
    {
        CountingForm& form = shown();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.text->setFocus();

        QTest::keyClick(form.windowHandle(), Qt::Key_S, Qt::AltModifier);
        // Lets anything still queued run, so that a delayed press would show in the count.
        QCoreApplication::processEvents();
        QCOMPARE(form.twinPresses, 0);
        QWidget* focused = QApplication::focusWidget();
        // Either twin will do, as which one gets the focus first is left open.
        QVERIFY(focused == form.firstTwin || focused == form.secondTwin);
    }

    void aDisabledWindowIgnoresItsKeys()
    {
        CountingForm& form = shown();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The focus is set before disabling, because a disabled widget cannot take it. Disabling
        // the form disables its children too.
        form.text->setFocus();
        form.setEnabled(false);
        QTest::keyClick(form.text, Qt::Key_Return);
        QTest::keyClick(form.text, Qt::Key_Escape);
        QCOMPARE(form.defaultPresses, 0);
        QCOMPARE(form.cancelPresses, 0);
    }

    void twipsMapToDeviceIndependentPixels()
    {
        using zirazez::runtime::pixelsFromTwips;
        // One pixel is 15 twips, rounded to the nearest: 4215 / 15 = 281, 7 / 15 = 0.47 gives 0
        // and 8 / 15 = 0.53 gives 1. Negative lengths keep their sign.
        QCOMPARE(pixelsFromTwips(4215), 281);
        QCOMPARE(pixelsFromTwips(45), 3);
        QCOMPARE(pixelsFromTwips(0), 0);
        QCOMPARE(pixelsFromTwips(7), 0);
        QCOMPARE(pixelsFromTwips(8), 1);
        QCOMPARE(pixelsFromTwips(-45), -3);
    }

private:
    // The counting window of this test's run, shown.
    CountingForm& shown() { return m_session->forms.show<CountingForm>(); }

    // References taken from its forms are good only until cleanup() resets it.
    std::unique_ptr<Session> m_session;
};

QTEST_MAIN(FormsTest)
#include "FormsTest.moc"
