// SPDX-License-Identifier: MIT
// The formula box takes direct input: no input method composes text in it, so the keys typed
// arrive as the characters on the key caps whatever mode an input method is in, while text
// pasted into it stays exactly as it was copied. (scripts/check-ime.sh types through fcitx5 and
// ibus with Mozc on a real X server; this test asks the box what an input method asks it.)

#include "runtime/Captions.h"
#include "runtime/Forms.h"
#include "tests/windows/TestServices.h"
#include "windows/FormMain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using zirazez::FormMain;

class DirectInputTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_session = std::make_unique<Session>(infoWithFolder(m_folder.path()));
        m_main = &m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        m_input = &control<QPlainTextEdit>(*m_main, QStringLiteral("TxtInput"));
        QTRY_COMPARE(QGuiApplication::focusObject(), m_input);
    }
    void cleanup() { m_session.reset(); }

    // An input method works in the focused control only when the control answers Qt's query
    // that it takes input-method text; the formula box answers that it does not.
    void refusesInputMethods()
    {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(m_input, &query);
        QCOMPARE(query.value(Qt::ImEnabled), QVariant(false));
        QVERIFY(!m_input->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void compositionLeavesTheFormula_data()
    {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("commit");

        // What Mozc sends in its hiragana mode for `1+2`: first the composition, then the
        // full-width characters committed by Enter.
        QTest::newRow("composing") << QStringLiteral("１＋２") << QString();
        QTest::newRow("committed") << QString() << QStringLiteral("１＋２");
    }

    // Text that an input method sends anyway changes nothing.
    void compositionLeavesTheFormula()
    {
        QFETCH(QString, preedit);
        QFETCH(QString, commit);

        QTest::keyClicks(m_input, QStringLiteral("7"));
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(m_input, &event);
        QCOMPARE(m_input->toPlainText(), QStringLiteral("7"));
        QVERIFY(m_input->textCursor().block().layout()->preeditAreaText().isEmpty());
    }

    // The keys still type their characters, and Enter evaluates.
    void keysTypeTheirCharacters()
    {
        typeKeys(*m_main, {QStringLiteral("1+2"), QStringLiteral("<Return>")});
        QCOMPARE(m_input->toPlainText(), QStringLiteral("1+2"));
        QCOMPARE(control<QLabel>(*m_main, QStringLiteral("LblOutput")).text(), QStringLiteral("3"));
    }

    // Pasted text goes in as it was copied: full-width characters stay full-width and the
    // formula is an error, as it is for any character outside the grammar.
    void pastedFullWidthTextStays()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("１＋２"));
        control<QAction>(*m_main, QStringLiteral("MnuPaste")).trigger();
        QCOMPARE(m_input->toPlainText(), QStringLiteral("１＋２"));
        typeKeys(*m_main, {QStringLiteral("<Return>")});
        QCOMPARE(
            zirazez::runtime::labelCaption(control<QLabel>(*m_main, QStringLiteral("LblOutput"))),
            QStringLiteral("Input Error "));
        QCOMPARE(m_session->services.beeps, 1);
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
    FormMain* m_main = nullptr;
    QPlainTextEdit* m_input = nullptr;
};

QTEST_MAIN(DirectInputTest)
#include "DirectInputTest.moc"
