// SPDX-License-Identifier: MIT
// A change of the desktop's font while the calculator runs, sent as a platform theme sends it:
// the theme gives a new font and tells Qt that the theme changed. The menus and the tool tips
// follow the desktop; the calculator's own fonts stay as its layout sets them.
//
// The program runs under a platform theme of the test's own, built into it as a static plugin
// and chosen by QT_QPA_PLATFORMTHEME before the application object is made.

#include "TestServices.h"

#include "runtime/Fonts.h"
#include "windows/FormMain.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QtPlugin>

#include <qpa/qplatformtheme.h>
#include <qpa/qplatformthemeplugin.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

using zirazez::FormMain;
using zirazez::runtime::ProgramInfo;

namespace {

// The desktop's font as the theme gives it now.
QFont& desktopFont()
{
    static QFont font(QStringLiteral("DejaVu Sans"), 9);
    return font;
}

class DesktopTheme : public QPlatformTheme
{
public:
    const QFont* font(Font type) const override
    {
        return type == SystemFont ? &desktopFont() : nullptr;
    }
};

class DesktopThemePlugin : public QPlatformThemePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformThemeFactoryInterface_iid FILE "DesktopFontTest.json")
public:
    QPlatformTheme* create(const QString&, const QStringList&) override { return new DesktopTheme; }
};

} // namespace

Q_IMPORT_PLUGIN(DesktopThemePlugin)

class DesktopFontTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        desktopFont() = QFont(QStringLiteral("DejaVu Sans"), 9);
        QWindowSystemInterface::handleThemeChange();
        QCoreApplication::processEvents();
        m_session = std::make_unique<Session>(ProgramInfo::fromBuild());
        m_form = &m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void cleanup()
    {
        QToolTip::hideText();
        m_session.reset();
    }

    void menusAndToolTipsFollowTheDesktop_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::newRow("a larger size of the same face") << QStringLiteral("DejaVu Sans") << 14.0;
        QTest::newRow("another face") << QStringLiteral("Nimbus Sans") << 11.0;
    }

    void menusAndToolTipsFollowTheDesktop()
    {
        QFETCH(QString, family);
        QFETCH(double, points);
        // The calculator's own fonts, by the layout: the window's 9 points, the keys' 11.25,
        // the result's bold 12, the memory keys' 9.75, all in the gothic face.
        const struct
        {
            const char* control;
            double points;
            int weight;
        } designed[] = {{"TxtInput", 9, QFont::Normal},
                        {"LblOutput", 12, QFont::Bold},
                        {"CmdString7", 11.25, QFont::Normal},
                        {"CmdMemory0", 9.75, QFont::Normal}};
        const QFont gothic = zirazez::runtime::gothicFont(9);

        desktopFont() = QFont(family, points);
        QWindowSystemInterface::handleThemeChange();
        QCoreApplication::processEvents();

        auto& menu = control<QMenu>(*m_form, QStringLiteral("MnuEdit"));
        menu.popup(m_form->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(menu.font().family(), family);
        QCOMPARE(menu.font().pointSizeF(), points);
        menu.hide();

        auto& key = control<QPushButton>(*m_form, QStringLiteral("CmdString12"));
        QToolTip::showText(key.mapToGlobal(QPoint(2, 2)), key.toolTip(), &key);
        QWidget* tip = nullptr;
        QTRY_VERIFY((tip = toolTipLabel()) != nullptr);
        QCOMPARE(tip->font().family(), family);
        QCOMPARE(tip->font().pointSizeF(), points);

        for (const auto& row : designed) {
            const QFont font = control(*m_form, QLatin1String(row.control)).font();
            QCOMPARE(font.family(), gothic.family());
            QCOMPARE(font.pointSizeF(), row.points);
            QCOMPARE(font.weight(), row.weight);
        }
    }

private:
    // The tool tip shown now; Qt makes it a window of its own.
    static QWidget* toolTipLabel()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    std::unique_ptr<Session> m_session;
    FormMain* m_form = nullptr;
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORMTHEME", "zirazez-desktop");
    QApplication app(argc, argv);
    DesktopFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DesktopFontTest.moc"
