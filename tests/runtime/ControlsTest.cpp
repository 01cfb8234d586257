// SPDX-License-Identifier: MIT
// Building a window's controls from its layout table, on a small window of the test's own:
// where each control goes, the names assistive technology reads, the focus chain, the
// commands, and a control that the table lacks.

#include "runtime/Controls.h"
#include "runtime/Forms.h"
#include "runtime/Services.h"
#include "runtime/Twips.h"
#include "tests/windows/TestServices.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <vector>

using namespace zirazez::runtime;

namespace {

// A window whose controls come from the table below; each command notes what it was given.
class TableForm : public Form
{
public:
    explicit TableForm(Forms& forms) : Form(forms)
    {
        setObjectName(QStringLiteral("TableForm"));
        setFont(gothicFont(9));
        fixClientSize(*this, 3000, 1500);
        buildControls(*this, *this, Layout);
    }

    void key(int index) { clicks.push_back(index); }
    void close() { clicks.push_back(-100); }

    std::vector<int> clicks;

    // clang-format off
    static constexpr Control Layout[] = {
        // name    index    kind           parent   {left, top, width, height} caption  font     tab stop          ground              tool tip  command
        {u"Box",   NoIndex, Frame,         {},     {  60,  60, 2000, 1200}, u"box",   {8.25}, 5, TabStop::No,  SystemGround,        {},     nullptr},
        {u"Key",   1,       Button,        u"Box", { 150, 300,  600,  375}, u"one",   {},     2, TabStop::Yes, SystemGround,        {},     click<&TableForm::key>},
        {u"Key",   0,       Button,        u"Box", { 900, 300,  600,  375}, u"zero",  {},     1, TabStop::Yes, SystemGround,        u"nil", click<&TableForm::key>},
        {u"Shown", NoIndex, Label,         u"Box", { 150, 750, 1500,  255}, u"first", {},     0, TabStop::No,  qRgb(216, 254, 254), {},     nullptr},
        {u"Go",    NoIndex, DefaultButton, {},     {2100,  60,  750,  375}, u"go",    {},     0, TabStop::Yes, SystemGround,        {},     click<&TableForm::close>},
        {u"Stop",  NoIndex, CancelButton,  {},     {2100, 510,  750,  375}, u"stop",  {},     3, TabStop::No,  SystemGround,        {},     nullptr},
    };
    // clang-format on
};

// Control arrays are counted by their rows, whatever the rows' order; a single control is no
// array.
static_assert(elementCount(TableForm::Layout, u"Key") == 2);
static_assert(elementCount(TableForm::Layout, u"Box") == 0);
static_assert(elementCount(TableForm::Layout, u"None") == 0);

constexpr char MissingControlArgument[] = "--ask-for-a-missing-control";

} // namespace

class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_session = std::make_unique<Session>(ProgramInfo::fromBuild()); }
    void cleanup() { m_session.reset(); }

    // A control sits in its parent at its rectangle in twips, with its own font only where
    // the table gives one, and containers hold what the table puts in them.
    void placesEachControlInItsParent()
    {
        TableForm& form = m_session->forms.get<TableForm>();
        QCOMPARE(form.size(), QSize(200, 100));
        auto& box = built<QGroupBox>(form, QStringLiteral("Box"));
        auto& one = built<QPushButton>(form, QStringLiteral("Key1"));
        auto& shown = built<QLabel>(form, QStringLiteral("Shown"));
        QCOMPARE(box.parentWidget(), &form);
        QCOMPARE(one.parentWidget(), &box);
        QCOMPARE(shown.parentWidget(), &box);
        QCOMPARE(one.geometry(), QRect(10, 20, 40, 25));
        QCOMPARE(box.font().pointSizeF(), 8.25);
        // Inside a frame with a font of its own, a control given the window's font has it.
        QCOMPARE(one.font(), form.font());
        QCOMPARE(shown.palette().color(QPalette::Window), QColor(216, 254, 254));
        QVERIFY(shown.autoFillBackground());
        QVERIFY(!built<QPushButton>(form, QStringLiteral("Go")).autoFillBackground());
    }

    // Assistive technology reads a control by its tool tip, else its caption; a label without
    // a tool tip by the caption it shows at the moment, not the one the table gave it.
    void namesEachControlForAssistiveTechnology()
    {
        TableForm& form = m_session->forms.get<TableForm>();
        QCOMPARE(built<QPushButton>(form, QStringLiteral("Key0")).accessibleName(), u"nil");
        QCOMPARE(built<QPushButton>(form, QStringLiteral("Key1")).accessibleName(), u"one");
        QCOMPARE(built<QGroupBox>(form, QStringLiteral("Box")).accessibleName(), u"box");
        auto& shown = built<QLabel>(form, QStringLiteral("Shown"));
        shown.setText(QStringLiteral("second"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&shown)->text(QAccessible::Name), u"second");
    }

    // The focus chain goes by the tab positions, not the table's order, and Tab stops only at
    // the tab stops; Return and Escape press the default and cancel buttons.
    void focusChainAndButtons()
    {
        TableForm& form = m_session->forms.get<TableForm>();
        const auto& go = built<QPushButton>(form, QStringLiteral("Go"));
        const auto& zero = built<QPushButton>(form, QStringLiteral("Key0"));
        const auto& one = built<QPushButton>(form, QStringLiteral("Key1"));
        const auto& stop = built<QPushButton>(form, QStringLiteral("Stop"));
        QCOMPARE(go.nextInFocusChain(), &zero);
        QCOMPARE(zero.nextInFocusChain(), &one);
        QCOMPARE(one.nextInFocusChain(), &stop);
        QCOMPARE(stop.focusPolicy(), Qt::ClickFocus);
        QCOMPARE(one.focusPolicy(), Qt::StrongFocus);
        QCOMPARE(form.defaultButton(), &go);
        QVERIFY(go.isDefault());
        QCOMPARE(form.cancelButton(), &stop);
    }

    // A click runs the row's command, with the element's index for a control array.
    void clicksRunTheirCommands()
    {
        TableForm& form = m_session->forms.get<TableForm>();
        built<QPushButton>(form, QStringLiteral("Key1")).click();
        built<QPushButton>(form, QStringLiteral("Key0")).click();
        built<QPushButton>(form, QStringLiteral("Go")).click();
        built<QPushButton>(form, QStringLiteral("Stop")).click();
        QCOMPARE(form.clicks, (std::vector<int>{1, 0, -100}));
    }

    // Asking for a control the table lacks, or one of another type, stops the program with a
    // message naming it, in this build as in any other.
    void aMissingControlStopsTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such name") << QStringLiteral("Key2");
        QTest::newRow("another type") << QStringLiteral("Shown");
    }

    void aMissingControlStopsTheProgram()
    {
        QFETCH(QString, name);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(MissingControlArgument), name});
        QVERIFY(child.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0,
                 qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral("TableForm: no control %1").arg(name)),
                 qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String("found anyway")), qPrintable(errors));
    }

private:
    std::unique_ptr<Session> m_session;
};

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], MissingControlArgument) == 0) {
        // The child of aMissingControlStopsTheProgram: asks for the named push button.
        QApplication app(argc, argv);
        Session session(ProgramInfo::fromBuild());
        TableForm& form = session.forms.get<TableForm>();
        QPushButton& button = built<QPushButton>(form, QString::fromLocal8Bit(argv[2]));
        std::fprintf(stderr, "found anyway: %s\n", qPrintable(button.objectName()));
        return 0;
    }
    QApplication app(argc, argv);
    ControlsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "ControlsTest.moc"
