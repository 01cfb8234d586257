// SPDX-License-Identifier: MIT
// The About window on a real X server: its layout, the texts computed from the program's
// information, the shadow of the product name, and the calculator and Readme windows it
// disables while it is open.

#include "windows/FormVersion.h"

#include "runtime/Forms.h"
#include "runtime/Layout.h"
#include "tests/windows/TestServices.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using zirazez::FormBrowser;
using zirazez::FormMain;
using zirazez::FormVersion;
using zirazez::runtime::Forms;
using zirazez::runtime::ProgramInfo;

namespace {

const QString RedistributionLine = QStringLiteral("・ 『個人的』な転載，再配布は自由に行えます。");

ProgramInfo makeInfo(const QString& productName, const QString& title, quint16 major, quint16 minor,
                     quint16 revision, const QString& folder)
{
    ProgramInfo info;
    info.productName = productName;
    info.title = title;
    info.versionMajor = major;
    info.versionMinor = minor;
    info.versionRevision = revision;
    info.folder = folder;
    return info;
}

// A widget's rectangle in twips, in its parent's client coordinates.
QRect twipsRect(const QWidget& widget)
{
    using zirazez::runtime::twipsFromPixels;
    return {twipsFromPixels(widget.x()), twipsFromPixels(widget.y()),
            twipsFromPixels(widget.width()), twipsFromPixels(widget.height())};
}

enum class CloseBy { OkClick, IconClick, Enter, CloseButton };

} // namespace

Q_DECLARE_METATYPE(CloseBy)

class FormVersionTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_session = std::make_unique<Session>(makeInfo(
            QStringLiteral("Zirazez"), QStringLiteral("Zirazez"), 1, 1, 26, m_folder.path()));
    }
    void cleanup() { m_session.reset(); }

    void windowSettings()
    {
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));

        QCOMPARE(version.windowTitle(), QStringLiteral("バージョン情報"));
        // Client area 5175 × 3015 twips, fixed.
        QCOMPARE(version.size(), QSize(345, 201));
        QCOMPARE(version.minimumSize(), version.maximumSize());
        const Qt::WindowFlags flags = version.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // A window of its own with a task-bar button, not a tool window.
        QCOMPARE(version.windowType(), Qt::Window);
    }

    void controlGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("twips");

        QTest::newRow("CmdOK") << "CmdOK"
                               << "FormVersion" << QRect(3720, 2520, 1215, 375);
        QTest::newRow("Frame") << "Frame"
                               << "FormVersion" << QRect(120, 120, 4935, 2295);
        QTest::newRow("CmdIcon") << "CmdIcon"
                                 << "Frame" << QRect(240, 240, 735, 735);
        QTest::newRow("LblProductName(0)") << "LblProductName0"
                                           << "Frame" << QRect(1080, 240, 3495, 375);
        // Label 1 stands where Load has moved it, 45 twips right of and below label 0.
        QTest::newRow("LblProductName(1)") << "LblProductName1"
                                           << "Frame" << QRect(1125, 285, 3615, 375);
        QTest::newRow("LblVersion") << "LblVersion"
                                    << "Frame" << QRect(1080, 720, 3615, 255);
        QTest::newRow("LblCopyright") << "LblCopyright"
                                      << "Frame" << QRect(240, 1200, 4455, 255);
        QTest::newRow("LblComments") << "LblComments"
                                     << "Frame" << QRect(240, 1560, 4455, 615);
        QTest::newRow("Line(0)") << "Line0"
                                 << "Frame" << QRect(120, 1080, 4680, 15);
        QTest::newRow("Line(1)") << "Line1"
                                 << "Frame" << QRect(120, 1095, 4680, 15);
    }

    void controlGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, twips);

        FormVersion& version = m_session->forms.show<FormVersion>();
        auto* control = version.findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(twipsRect(*control), twips);
    }

    void controlLook()
    {
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));

        QLabel* front = version.LblProductName(0);
        QLabel* shadow = version.LblProductName(1);
        QCOMPARE(front->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(shadow->palette().color(QPalette::WindowText), QColor(150, 150, 150));
        for (QLabel* label : {front, shadow}) {
            QVERIFY(!label->autoFillBackground());
            QCOMPARE(label->font().pointSizeF(), 18.0);
            QVERIFY(label->font().bold());
        }
        // Where the two overlap, the dark-blue name is in front of its shadow.
        const QPoint overlap = shadow->geometry().topLeft() + QPoint(5, 5);
        QVERIFY(front->geometry().contains(overlap));
        QCOMPARE(version.Frame()->childAt(overlap), front);

        QCOMPARE(version.Line(0)->backgroundRole(), QPalette::Dark);
        QCOMPARE(version.Line(1)->backgroundRole(), QPalette::Light);
        QVERIFY(version.Line(0)->autoFillBackground());
        QVERIFY(version.Line(1)->autoFillBackground());

        QCOMPARE(version.CmdOK()->text(), QStringLiteral("OK"));
        QVERIFY(version.CmdIcon()->text().isEmpty());
        QCOMPARE(version.defaultButton(), version.CmdOK());
        QCOMPARE(version.cancelButton(), nullptr);
    }

    void iconsFromCalculator()
    {
        FormMain& main = m_session->forms.get<FormMain>();
        QVERIFY(!main.windowIcon().isNull());
        FormVersion& version = m_session->forms.show<FormVersion>();
        QCOMPARE(version.windowIcon().cacheKey(), main.windowIcon().cacheKey());
        QCOMPARE(version.CmdIcon()->icon().cacheKey(), main.windowIcon().cacheKey());
    }

    void focusOnlyOnOk()
    {
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowActive(&version));
        QTRY_COMPARE(QApplication::focusWidget(), version.CmdOK());

        const QList<QWidget*> controls = version.findChildren<QWidget*>();
        QVERIFY(!controls.isEmpty());
        for (QWidget* control : controls) {
            if (control != version.CmdOK())
                QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
        }
        QTest::keyClick(version.CmdOK(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), version.CmdOK());
    }

    void centredOnCalculator()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.move(40, 60);
        QTRY_COMPARE(main.frameGeometry().topLeft(), QPoint(40, 60));

        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));
        const QPoint offset = version.frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("offset %1, %2").arg(offset.x()).arg(offset.y())));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("productName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("versionText");
        QTest::addColumn<QString>("firstComment");

        QTest::newRow("this release") << "Zirazez"
                                      << "Zirazez" << 1 << 1 << 26 << "Zirazez"
                                      << "version 1.01.0026"
                                      << "・ Zirazezはフリーソフト(無料)です。";
        QTest::newRow("product name differs from title")
            << "数式電卓"
            << "Calc Title" << 1 << 1 << 26 << "数式電卓"
            << "version 1.01.0026"
            << "・ 数式電卓はフリーソフト(無料)です。";
        QTest::newRow("empty product name shows the title")
            << ""
            << "Calc Title" << 1 << 1 << 26 << "Calc Title"
            << "version 1.01.0026"
            << "・ はフリーソフト(無料)です。";
        QTest::newRow("all zero") << "Zirazez"
                                  << "Zirazez" << 0 << 0 << 0 << "Zirazez"
                                  << "version 0.00.0000"
                                  << "・ Zirazezはフリーソフト(無料)です。";
        QTest::newRow("two-digit minor") << "Zirazez"
                                         << "Zirazez" << 2 << 10 << 5 << "Zirazez"
                                         << "version 2.10.0005"
                                         << "・ Zirazezはフリーソフト(無料)です。";
        QTest::newRow("major longer than its minimum") << "Zirazez"
                                                       << "Zirazez" << 12 << 3 << 4 << "Zirazez"
                                                       << "version 12.03.0004"
                                                       << "・ Zirazezはフリーソフト(無料)です。";
        QTest::newRow("largest numbers") << "Zirazez"
                                         << "Zirazez" << 65535 << 65535 << 65535 << "Zirazez"
                                         << "version 65535.65535.65535"
                                         << "・ Zirazezはフリーソフト(無料)です。";
    }

    void texts()
    {
        QFETCH(QString, productName);
        QFETCH(QString, title);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, shownName);
        QFETCH(QString, versionText);
        QFETCH(QString, firstComment);

        m_session->services.setProgramInfo(makeInfo(productName, title, quint16(major),
                                                    quint16(minor), quint16(revision),
                                                    m_folder.path()));
        FormVersion& version = m_session->forms.show<FormVersion>();

        QCOMPARE(zirazez::runtime::labelCaption(*version.LblProductName(0)), shownName);
        QCOMPARE(zirazez::runtime::labelCaption(*version.LblProductName(1)), shownName);
        QCOMPARE(zirazez::runtime::labelCaption(*version.LblVersion()), versionText);

        const QString copyright = zirazez::runtime::labelCaption(*version.LblCopyright());
        QCOMPARE(copyright, QStringLiteral("Copyright (C) 2026 The Zirazez authors"));

        // Three lines joined by a carriage return alone, nothing after the last.
        const QString comments = zirazez::runtime::labelCaption(*version.LblComments());
        QVERIFY(!comments.contains(QLatin1Char('\n')));
        const QStringList lines = comments.split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), firstComment);
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("・ ")), qPrintable(lines.at(1)));
        QVERIFY2(lines.at(1).contains(QStringLiteral("C++")) &&
                     lines.at(1).contains(QStringLiteral("Qt")),
                 qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), RedistributionLine);
        // The label shows each carriage return as a line break.
        QCOMPARE(version.LblComments()->text(), lines.join(QLatin1Char('\n')));
    }

    void shadowAfterEveryLoad()
    {
        using zirazez::runtime::moveTwips;
        using zirazez::runtime::positionTwips;

        FormVersion& version = m_session->forms.show<FormVersion>();
        QCOMPARE(positionTwips(*version.LblProductName(1)), QPoint(1125, 285));

        // Load again on the same window: the shadow does not drift.
        version.load();
        QCOMPARE(positionTwips(*version.LblProductName(1)), QPoint(1125, 285));

        // The shadow's place is computed from label 0, wherever that stands.
        moveTwips(*version.LblProductName(0), 1200, 300);
        version.load();
        QCOMPARE(positionTwips(*version.LblProductName(1)), QPoint(1245, 345));

        // A fresh load after closing starts from the stored layout again.
        version.CmdOK()->click();
        destroyUnloaded();
        FormVersion& again = m_session->forms.show<FormVersion>();
        QCOMPARE(positionTwips(*again.LblProductName(0)), QPoint(1080, 240));
        QCOMPARE(positionTwips(*again.LblProductName(1)), QPoint(1125, 285));
    }

    void modalByHand_data()
    {
        QTest::addColumn<CloseBy>("closeBy");
        QTest::addColumn<bool>("readmeShown");

        QTest::newRow("OK, Readme never opened") << CloseBy::OkClick << false;
        QTest::newRow("OK, Readme open") << CloseBy::OkClick << true;
        QTest::newRow("icon button") << CloseBy::IconClick << false;
        QTest::newRow("icon button, Readme open") << CloseBy::IconClick << true;
        QTest::newRow("Enter") << CloseBy::Enter << false;
        QTest::newRow("Enter, Readme open") << CloseBy::Enter << true;
        QTest::newRow("close button") << CloseBy::CloseButton << false;
        QTest::newRow("close button, Readme open") << CloseBy::CloseButton << true;
    }

    void modalByHand()
    {
        QFETCH(CloseBy, closeBy);
        QFETCH(bool, readmeShown);
        Forms& forms = m_session->forms;

        FormMain& main = forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (readmeShown)
            forms.show<FormBrowser>();
        QCOMPARE(forms.find<FormBrowser>() != nullptr, readmeShown);

        FormVersion& version = forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));
        QVERIFY(!main.isEnabled());
        // Disabling the Readme window loads it when it was not loaded, and keeps it hidden.
        FormBrowser* browser = forms.find<FormBrowser>();
        QVERIFY(browser != nullptr);
        QVERIFY(!browser->isEnabled());
        QCOMPARE(browser->isVisible(), readmeShown);

        switch (closeBy) {
        case CloseBy::OkClick:
            QTest::mouseClick(version.CmdOK(), Qt::LeftButton);
            break;
        case CloseBy::IconClick:
            QTest::mouseClick(version.CmdIcon(), Qt::LeftButton);
            break;
        case CloseBy::Enter:
            QTest::keyClick(&version, Qt::Key_Return);
            break;
        case CloseBy::CloseButton:
            QVERIFY(version.close());
            break;
        }
        QCOMPARE(forms.find<FormVersion>(), nullptr);
        QVERIFY(main.isEnabled());
        QCOMPARE(forms.find<FormBrowser>(), browser);
        QVERIFY(browser->isEnabled());
        QCOMPARE(browser->isVisible(), readmeShown);
    }

    void escapeLeavesItOpen()
    {
        Forms& forms = m_session->forms;
        FormMain& main = forms.show<FormMain>();
        FormVersion& version = forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowActive(&version));

        QTest::keyClick(version.CmdOK(), Qt::Key_Escape);
        QTest::keyClick(&version, Qt::Key_Escape);
        destroyUnloaded();
        QCOMPARE(forms.find<FormVersion>(), &version);
        QVERIFY(version.isVisible());
        QVERIFY(!main.isEnabled());
        QVERIFY(!forms.get<FormBrowser>().isEnabled());
    }

    // The Readme window may be unloaded while the About window keeps it disabled (its close
    // box takes no input then, but the calculator's Unload can take it down); closing the
    // About window afterwards must not load it again.
    void unloadDoesNotLoadAgain()
    {
        Forms& forms = m_session->forms;
        forms.show<FormMain>();
        FormVersion& version = forms.show<FormVersion>();
        QVERIFY(forms.find<FormBrowser>() != nullptr);
        forms.unload<FormBrowser>();
        destroyUnloaded();

        version.CmdOK()->click();
        QCOMPARE(forms.find<FormVersion>(), nullptr);
        QCOMPARE(forms.find<FormBrowser>(), nullptr);
        QVERIFY(forms.get<FormMain>().isEnabled());
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
};

QTEST_MAIN(FormVersionTest)
#include "FormVersionTest.moc"
