// SPDX-License-Identifier: MIT
// The compose decision over keysyms: which keys a sequence holds back, what it types, and what
// ends it. The table is a small one in the Compose file format; the keysyms are X11's
// (keysymdef.h).

#include "desktop/Compose.h"

#include <QTest>

#include <vector>

using zirazez::desktop::ComposeStep;
using zirazez::desktop::ComposeTable;

namespace {

// A key typed: its keysym, the modifiers held, and the text the key types on its own.
struct Key
{
    quint32 keysym;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
using Keys = std::vector<Key>;

const Key Two{0x32, {}, "2"};
const Key Three{0x33, {}, "3"};
const Key E{0x65, {}, "e"};
const Key Q{0x71, {}, "q"};
const Key S{0x73, {}, "s"};
const Key Space{0x20, {}, " "};
const Key DeadCircumflex{0xfe52, {}, ""};
const Key MultiKey{0xff20, {}, ""};
const Key ShiftL{0xffe1, Qt::ShiftModifier, ""};
const Key CtrlE{0x65, Qt::ControlModifier, ""};
const Key AltE{0x65, Qt::AltModifier, ""};

constexpr QByteArrayView Table = "<dead_circumflex> <space> : \"^\"\n"
                                 "<dead_circumflex> <dead_circumflex> : \"^\"\n"
                                 "<dead_circumflex> <3> : \"³\"\n"
                                 "<dead_circumflex> <e> : \"ê\"\n"
                                 "<Multi_key> <s> <q> : \"^2\"\n";

} // namespace

Q_DECLARE_METATYPE(Keys)

class ComposeTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!zirazez::desktop::builtWithXkbcommon())
            QSKIP("built without libxkbcommon (a plain build, or one for Windows, where the system "
                  "composes): no table of ours composes");
        m_table = ComposeTable::fromText(Table);
        QVERIFY(m_table != nullptr);
    }

    void typesWhatTheSequenceGives_data()
    {
        QTest::addColumn<Keys>("keys");
        // What the control gets: the keys passed on, as they type, and the texts composed.
        QTest::addColumn<QString>("typed");

        QTest::newRow("dead ^ and Space") << Keys{DeadCircumflex, Space} << "^";
        QTest::newRow("dead ^ twice") << Keys{DeadCircumflex, DeadCircumflex} << "^";
        QTest::newRow("2^3 the German way") << Keys{Two, DeadCircumflex, Space, Three} << "2^3";
        QTest::newRow("dead ^ and a digit") << Keys{Two, DeadCircumflex, Three} << "2³";
        QTest::newRow("dead ^ and a letter") << Keys{DeadCircumflex, E} << "ê";
        // The key that no sequence continues with ends the sequence and types itself.
        QTest::newRow("dead ^ and a letter without a sequence") << Keys{DeadCircumflex, Q} << "q";
        QTest::newRow("Shift inside a sequence") << Keys{DeadCircumflex, ShiftL, E} << "ê";
        QTest::newRow("Compose and two keys, two characters") << Keys{MultiKey, S, Q} << "^2";
        QTest::newRow("Compose and a key without a sequence") << Keys{MultiKey, S, E, E} << "ee";
        // A key with Ctrl or Alt is a command: the sequence is dropped and the key passed on,
        // and the letter typed after it is a plain letter.
        QTest::newRow("Ctrl in the middle") << Keys{DeadCircumflex, CtrlE, E} << "e";
        QTest::newRow("Alt in the middle") << Keys{DeadCircumflex, AltE, E} << "e";
    }

    void typesWhatTheSequenceGives()
    {
        QFETCH(Keys, keys);
        QFETCH(QString, typed);

        QString got;
        for (const Key& key : keys) {
            const ComposeStep step = m_table->press(key.keysym, key.modifiers);
            switch (step.action) {
            case ComposeStep::Action::PassOn:
                got += key.text;
                break;
            case ComposeStep::Action::Hold:
                QVERIFY(step.text.isEmpty());
                break;
            case ComposeStep::Action::Type:
                got += step.text;
                break;
            }
        }
        QCOMPARE(got, typed);
        QVERIFY(!m_table->composing());
    }

    // A sequence dropped half way (the focus left, a click) leaves the next key plain.
    void dropEndsTheSequence()
    {
        QCOMPARE(m_table->press(DeadCircumflex.keysym).action, ComposeStep::Action::Hold);
        QVERIFY(m_table->composing());
        m_table->drop();
        QVERIFY(!m_table->composing());
        QCOMPARE(m_table->press(E.keysym).action, ComposeStep::Action::PassOn);
    }

private:
    std::unique_ptr<ComposeTable> m_table;
};

QTEST_APPLESS_MAIN(ComposeTest)
#include "ComposeTest.moc"
