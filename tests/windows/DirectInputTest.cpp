// SPDX-License-Identifier: MIT
// The formula box takes direct input: no input method composes text in it, so the keys typed
// arrive as the characters on the key caps whatever mode an input method is in, while text
// pasted into it stays exactly as it was copied. (scripts/check-ime.sh types through fcitx5 and
// ibus with Mozc on a real X server; this test asks the box what an input method asks it.)

#include "desktop/Compose.h"
#include "runtime/Captions.h"
#include "runtime/Forms.h"
#include "tests/windows/TestServices.h"
#include "windows/FormMain.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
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
    // The compose table of the test's own, which the formula box reads when it is made.
    void initTestCase()
    {
        QVERIFY(m_composeFolder.isValid());
        const QString path = m_composeFolder.filePath(QStringLiteral("XCompose"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<dead_circumflex> <space> : \"^\"\n"
                   "<dead_circumflex> <dead_circumflex> : \"^\"\n"
                   "<dead_circumflex> <3> : \"³\"\n"
                   "<dead_circumflex> <5> : \"⁵\"\n"
                   "<Multi_key> <s> <q> : \"^2\"\n");
        file.close();
        qputenv("XCOMPOSEFILE", QFile::encodeName(path));
    }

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

    // Dead keys and Compose sequences compose in the formula box, through the compose table
    // that the environment names (a small one of the test's own), and a command typed or
    // clicked in the middle of a sequence drops it. The keys carry their keysyms, as the
    // platform's key events do. (scripts/check-keyboards.sh types on real layouts.)
    void composesDeadKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("result");

        QTest::newRow("2^3 typed the German way, then Enter")
            << QStringList{"2", "^", "<space>", "3", "<Return>"} << "2^3"
            << "8";
        QTest::newRow("dead ^ twice") << QStringList{"2", "^", "^", "3", "<Return>"} << "2^3"
                                      << "8";
        QTest::newRow("dead ^ and a digit") << QStringList{"2", "^", "3"} << "2³"
                                            << "0";
        QTest::newRow("dead ^ and a key it has no sequence with") << QStringList{"^", "q"} << "q"
                                                                  << "0";
        QTest::newRow("Compose and two keys giving two characters")
            << QStringList{"3", "<Multi_key>", "s", "q", "<Return>"} << "3^2"
            << "9";
        // The Enter in the middle runs "＝" on the 4 shown, and the 5 is not ⁵.
        QTest::newRow("dead ^, then Enter") << QStringList{"4", "^", "<Return>", "5"} << "45"
                                            << "4";
        // Alt+M stores the 4, and the 5 typed after it is not ⁵.
        QTest::newRow("dead ^, then Alt+M") << QStringList{"4", "^", "<Alt+M>", "5"} << "45"
                                            << "0";
        QTest::newRow("dead ^, then a click on MS")
            << QStringList{"4", "^", "<click MS>", "5"} << "45"
            << "0";
    }

    void composesDeadKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, formula);
        QFETCH(QString, result);
        if (!zirazez::desktop::builtWithXkbcommon())
            QSKIP("built without libxkbcommon (a plain build, or one for Windows, where the system "
                  "composes): the formula box composes nothing of its own");

        for (const QString& key : keys) {
            if (key == QLatin1String("<click MS>")) {
                QTest::mouseClick(&control<QPushButton>(*m_main, QStringLiteral("CmdMemory2")),
                                  Qt::LeftButton);
                m_input->setFocus();
            } else {
                pressWithKeysym(key);
            }
        }
        QCOMPARE(m_input->toPlainText(), formula);
        QCOMPARE(
            zirazez::runtime::labelCaption(control<QLabel>(*m_main, QStringLiteral("LblOutput"))),
            result);
    }

    // The keypad's decimal key types the formula's point whatever the layout gives for it; a
    // "," from the main keyboard stays a "," and is an error. (scripts/check-keyboards.sh
    // types on a German keypad.)
    void keypadDecimalKeyTypesAPoint_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("result");

        QTest::newRow("German keypad, its key giving KP_Separator and \",\"")
            << QStringList{"<KP_1>", "<KP_Separator>", "<KP_5>", "<KP_Enter>"} << "1.5"
            << "1.5";
        QTest::newRow("the keypad's \",\" without a keysym, as a program sends it")
            << QStringList{"<KP_1>", "<keypad ,>", "<KP_5>", "<KP_Enter>"} << "1.5"
            << "1.5";
        QTest::newRow("the keypad's key with Shift, NumLock off")
            << QStringList{"1", "<Shift+KP_Separator>", "5", "<Return>"} << "1.5"
            << "1.5";
        QTest::newRow("\",\" of the main keyboard")
            << QStringList{"1", ",", "5", "<Return>"} << "1,5"
            << "Input Error ";
#ifdef Q_OS_WIN
        // Qt's Windows platform gives the key's virtual key as the native one.
        QTest::newRow("the keypad's \",\" by its virtual key alone, VK_SEPARATOR")
            << QStringList{"<KP_1>", "<VK_SEPARATOR>", "<KP_5>", "<KP_Enter>"} << "1.5"
            << "1.5";
#endif
    }

    void keypadDecimalKeyTypesAPoint()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, formula);
        QFETCH(QString, result);

        for (const QString& key : keys)
            pressWithKeysym(key);
        QCOMPARE(m_input->toPlainText(), formula);
        QCOMPARE(
            zirazez::runtime::labelCaption(control<QLabel>(*m_main, QStringLiteral("LblOutput"))),
            result);
    }

private:
    // A key press and release as the platform delivers them, with the key's keysym (X11's
    // keysymdef.h), or on Windows its virtual key, as the native virtual key; the focused
    // control gets them.
    void pressWithKeysym(const QString& name)
    {
        struct Key
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            quint32 keysym;
            QString text;
        };
        static const QHash<QString, Key> keys{
            {"2", {Qt::Key_2, {}, 0x32, "2"}},
            {"3", {Qt::Key_3, {}, 0x33, "3"}},
            {"4", {Qt::Key_4, {}, 0x34, "4"}},
            {"5", {Qt::Key_5, {}, 0x35, "5"}},
            {"q", {Qt::Key_Q, {}, 0x71, "q"}},
            {"s", {Qt::Key_S, {}, 0x73, "s"}},
            {"^", {Qt::Key_Dead_Circumflex, {}, 0xfe52, ""}},
            {"<space>", {Qt::Key_Space, {}, 0x20, " "}},
            {"<Multi_key>", {Qt::Key_Multi_key, {}, 0xff20, ""}},
            {"<Return>", {Qt::Key_Return, {}, 0xff0d, "\r"}},
            {"<Alt+M>", {Qt::Key_M, Qt::AltModifier, 0x6d, "m"}},
            {"1", {Qt::Key_1, {}, 0x31, "1"}},
            {",", {Qt::Key_Comma, {}, 0x2c, ","}},
            {"<KP_1>", {Qt::Key_1, Qt::KeypadModifier, 0xffb1, "1"}},
            {"<KP_5>", {Qt::Key_5, Qt::KeypadModifier, 0xffb5, "5"}},
            {"<KP_Separator>", {Qt::Key_Comma, Qt::KeypadModifier, 0xffac, ","}},
            {"<Shift+KP_Separator>",
             {Qt::Key_Comma, Qt::ShiftModifier | Qt::KeypadModifier, 0xffac, ","}},
            {"<keypad ,>", {Qt::Key_Comma, Qt::KeypadModifier, 0, ","}},
            {"<VK_SEPARATOR>", {Qt::Key_Comma, {}, 0x6c, ","}},
            {"<KP_Enter>", {Qt::Key_Enter, Qt::KeypadModifier, 0xff8d, "\r"}},
        };
        QVERIFY2(keys.contains(name), qPrintable(name));
        const Key key = keys.value(name);
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target != nullptr);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key.key, key.modifiers, 0, key.keysym, 0, key.text);
            QApplication::sendEvent(target, &event);
        }
    }

    QTemporaryDir m_composeFolder;
    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
    FormMain* m_main = nullptr;
    QPlainTextEdit* m_input = nullptr;
};

QTEST_MAIN(DirectInputTest)
#include "DirectInputTest.moc"
