// SPDX-License-Identifier: MIT
// The About window on a real X server: its layout, the texts computed from the program's
// information, the product name's colours under light and dark palettes, what it offers to
// assistive technology, the calculator it stays above, and the calculator and Readme windows
// it disables while it is open.

#include "windows/FormVersion.h"

#include "desktop/Placement.h"
#include "runtime/Captions.h"
#include "runtime/Forms.h"
#include "runtime/Twips.h"
#include "tests/desktop/linux/X11Window.h"
#include "tests/windows/TestServices.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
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

QLabel& label(const FormVersion& version, const char* name)
{
    return control<QLabel>(version, QLatin1String(name));
}

QPushButton& button(const FormVersion& version, const char* name)
{
    return control<QPushButton>(version, QLatin1String(name));
}

// The contrast ratio of two colours on an sRGB screen, as the web's accessibility guidelines
// define it: 1 for equal colours up to 21 for black on white.
double contrastRatio(const QColor& one, const QColor& other)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A dark desktop palette of the usual kind: light text on dark grey.
QPalette darkPalette()
{
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor text(230, 230, 230);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Light, QColor(90, 90, 90));
    palette.setColor(QPalette::Midlight, QColor(70, 70, 70));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Shadow, Qt::black);
    return palette;
}

} // namespace

Q_DECLARE_METATYPE(CloseBy)

namespace {

// Tells of every event that the application delivers while it lives.
class EventWatch : public QObject
{
public:
    explicit EventWatch(std::function<void(QObject*)> seen) : m_seen(std::move(seen))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent*) override
    {
        m_seen(watched);
        return false;
    }

private:
    std::function<void(QObject*)> m_seen;
};

} // namespace

enum class Scheme { Light, Dark, MidGrey, DarkWhileOpen };
Q_DECLARE_METATYPE(Scheme)

class FormVersionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_palette = QApplication::palette(); }
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_session = std::make_unique<Session>(makeInfo(
            QStringLiteral("Zirazez"), QStringLiteral("Zirazez"), 1, 1, 26, m_folder.path()));
    }
    void cleanup()
    {
        m_session.reset();
        QApplication::setPalette(m_palette);
    }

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
        // A dialog, which the window manager keeps above the calculator, yet modeless: it
        // disables the other windows by hand. Not a tool window.
        QCOMPARE(version.windowType(), Qt::Dialog);
        QCOMPARE(version.windowModality(), Qt::NonModal);
        QVERIFY(!version.isModal());
        QCOMPARE(version.windowHandle()->transientParent(),
                 m_session->forms.get<FormMain>().windowHandle());
    }

    // The X server holds the window as transient for the calculator, which is what the
    // window manager keeps it above by.
    void transientForCalculator()
    {
        if (!x11::builtWithXcb())
            QSKIP("built without xcb (a plain build, or one for Windows): there is no X server to "
                  "ask");
        if (!x11::available())
            QSKIP("the window's X11 properties cannot be read here");
        FormMain& main = m_session->forms.show<FormMain>();
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));
        QCOMPARE(x11::property(x11::window(version), "WM_TRANSIENT_FOR"),
                 std::vector<std::uint32_t>{x11::window(main)});
        // The first type is the one the window manager goes by; others are fallbacks.
        const QStringList types = x11::atomNames(x11::window(version), "_NET_WM_WINDOW_TYPE");
        QVERIFY(!types.isEmpty());
        QCOMPARE(types.first(), QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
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

        QLabel* front = &label(version, "LblProductName0");
        QLabel* shadow = &label(version, "LblProductName1");
        for (QLabel* label : {front, shadow}) {
            QVERIFY(!label->autoFillBackground());
            QCOMPARE(label->font().pointSizeF(), 18.0);
            QVERIFY(label->font().bold());
        }
        // Where the two overlap, the dark-blue name is in front of its shadow.
        const QPoint overlap = shadow->geometry().topLeft() + QPoint(5, 5);
        QVERIFY(front->geometry().contains(overlap));
        QCOMPARE(control<QGroupBox>(version, QStringLiteral("Frame")).childAt(overlap), front);

        const QFrame& line0 = control<QFrame>(version, QStringLiteral("Line0"));
        const QFrame& line1 = control<QFrame>(version, QStringLiteral("Line1"));
        QCOMPARE(line0.backgroundRole(), QPalette::Dark);
        QCOMPARE(line1.backgroundRole(), QPalette::Light);
        QVERIFY(line0.autoFillBackground());
        QVERIFY(line1.autoFillBackground());

        QPushButton& ok = button(version, "CmdOK");
        QPushButton& icon = button(version, "CmdIcon");
        QCOMPARE(ok.text(), QStringLiteral("OK"));
        QVERIFY(icon.text().isEmpty());
        QCOMPARE(version.defaultButton(), &ok);
        QCOMPARE(version.cancelButton(), nullptr);
        // OK is drawn as the default button, and no other button of the window is.
        QVERIFY(ok.isDefault());
        QVERIFY(!icon.isDefault());
        QVERIFY(!icon.autoDefault());
    }

    void productNameColours_data()
    {
        QTest::addColumn<Scheme>("scheme");

        QTest::newRow("light palette keeps the design") << Scheme::Light;
        QTest::newRow("dark palette") << Scheme::Dark;
        QTest::newRow("mid-grey window") << Scheme::MidGrey;
        QTest::newRow("dark palette chosen while open") << Scheme::DarkWhileOpen;
    }

    // The name reads against what it is drawn on, and the design's colours stay under a
    // light palette: navy RGB(0, 0, 128) over its grey shadow RGB(150, 150, 150).
    void productNameColours()
    {
        QFETCH(Scheme, scheme);
        // The style's own light palette, whatever the desktop running the test uses.
        const QPalette light = QApplication::style()->standardPalette();
        QPalette chosen = light;
        if (scheme == Scheme::Dark || scheme == Scheme::DarkWhileOpen)
            chosen = darkPalette();
        else if (scheme == Scheme::MidGrey)
            chosen.setColor(QPalette::Window, QColor(128, 128, 128));

        QApplication::setPalette(scheme == Scheme::DarkWhileOpen ? light : chosen);
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));
        if (scheme == Scheme::DarkWhileOpen) {
            QApplication::setPalette(chosen);
            QTRY_COMPARE(version.palette().color(QPalette::Window), chosen.color(QPalette::Window));
        }

        const QLabel& front = label(version, "LblProductName0");
        const QLabel& shadow = label(version, "LblProductName1");
        const QColor name = front.palette().color(QPalette::WindowText);
        const QColor shadowColour = shadow.palette().color(QPalette::WindowText);
        if (scheme == Scheme::Light) {
            QCOMPARE(name, QColor(0, 0, 128));
            QCOMPARE(shadowColour, QColor(150, 150, 150));
        }

        // What the name is drawn on: the window's colour, as it shows between the letters and
        // the end of the label, where neither the name nor its shadow reaches.
        const QImage image = version.grab().toImage();
        const QPoint empty = front.mapTo(&version, QPoint(front.width() - 4, 2));
        const QColor background = image.pixelColor(empty * image.devicePixelRatio());
        // The frame may shade the window's colour a little, but no more.
        const QColor window = chosen.color(QPalette::Window);
        QVERIFY2(
            std::abs(background.red() - window.red()) <= 8 &&
                std::abs(background.green() - window.green()) <= 8 &&
                std::abs(background.blue() - window.blue()) <= 8,
            qPrintable(background.name() + QStringLiteral(" on a window of ") + window.name()));
        const double ratio = contrastRatio(name, background);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("name %1 on %2: contrast %3")
                                              .arg(name.name(), background.name())
                                              .arg(ratio)));
        // The shadow sets the name off: it is not of the name's own lightness.
        QVERIFY2(
            contrastRatio(name, shadowColour) >= 3.0,
            qPrintable(QStringLiteral("name %1, shadow %2").arg(name.name(), shadowColour.name())));

        // The name is drawn in that colour: the inside of its strokes has it exactly.
        int namePixels = 0;
        const QRect letters(front.mapTo(&version, QPoint(0, 0)) * image.devicePixelRatio(),
                            QSize(front.width() / 2, front.height()) * image.devicePixelRatio());
        for (int y = letters.top(); y <= letters.bottom(); ++y) {
            for (int x = letters.left(); x <= letters.right(); ++x) {
                if (image.pixel(x, y) == name.rgb())
                    ++namePixels;
            }
        }
        QVERIFY2(namePixels >= 20, qPrintable(QString::number(namePixels)));
    }

    // A screen reader meets a dialog, and an icon button that says what it does.
    void accessibleDialog()
    {
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&version);
        QVERIFY(window != nullptr);
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("バージョン情報"));

        QPushButton& icon = button(version, "CmdIcon");
        QAccessibleInterface* iconButton = QAccessible::queryAccessibleInterface(&icon);
        QVERIFY(iconButton != nullptr);
        QCOMPARE(iconButton->role(), QAccessible::Button);
        QCOMPARE(iconButton->text(QAccessible::Name), QStringLiteral("閉じる"));
        QVERIFY(!iconButton->text(QAccessible::Description).isEmpty());
        // Both are reached through the window's accessible tree, where a screen reader
        // looks for them, and the application lists the window among its own.
        QCOMPARE(findAccessible(window, &icon), iconButton);
        QCOMPARE(findAccessible(window, &button(version, "CmdOK"))->text(QAccessible::Name),
                 QStringLiteral("OK"));
        QCOMPARE(findAccessible(QAccessible::queryAccessibleInterface(qApp), &version), window);
    }

    void iconsFromCalculator()
    {
        FormMain& main = m_session->forms.get<FormMain>();
        QVERIFY(!main.windowIcon().isNull());
        FormVersion& version = m_session->forms.show<FormVersion>();
        QCOMPARE(version.windowIcon().cacheKey(), main.windowIcon().cacheKey());
        QCOMPARE(button(version, "CmdIcon").icon().cacheKey(), main.windowIcon().cacheKey());
    }

    void focusOnlyOnOk()
    {
        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowActive(&version));
        QPushButton* ok = &button(version, "CmdOK");
        QTRY_COMPARE(QApplication::focusWidget(), ok);

        const QList<QWidget*> controls = version.findChildren<QWidget*>();
        QVERIFY(!controls.isEmpty());
        for (QWidget* control : controls) {
            if (control != ok)
                QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
        }
        QTest::keyClick(ok, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
    }

    void centredOnCalculator()
    {
        FormMain& main = m_session->forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.move(40, 60);
        QTRY_COMPARE(main.frameGeometry().topLeft(), QPoint(40, 60));

        FormVersion& version = m_session->forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowExposed(&version));
        // Under a window manager, once the window's own frame is known.
        const auto offset = [&] {
            return version.frameGeometry().center() - main.frameGeometry().center();
        };
        QTRY_VERIFY2(
            offset().manhattanLength() <= 1,
            qPrintable(QStringLiteral("offset %1, %2").arg(offset().x()).arg(offset().y())));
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

        using zirazez::runtime::labelCaption;
        QCOMPARE(labelCaption(label(version, "LblProductName0")), shownName);
        QCOMPARE(labelCaption(label(version, "LblProductName1")), shownName);
        QCOMPARE(labelCaption(label(version, "LblVersion")), versionText);

        const QString copyright = labelCaption(label(version, "LblCopyright"));
        QCOMPARE(copyright, QStringLiteral("Copyright (C) 2026 The Zirazez authors"));

        // Three lines joined by a carriage return alone, nothing after the last.
        const QString comments = labelCaption(label(version, "LblComments"));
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
        QCOMPARE(label(version, "LblComments").text(), lines.join(QLatin1Char('\n')));
    }

    void shadowAfterEveryLoad()
    {
        using zirazez::runtime::moveTwips;
        using zirazez::runtime::positionTwips;

        FormVersion& version = m_session->forms.show<FormVersion>();
        QCOMPARE(positionTwips(label(version, "LblProductName1")), QPoint(1125, 285));

        // Load again on the same window: the shadow does not drift.
        version.load();
        QCOMPARE(positionTwips(label(version, "LblProductName1")), QPoint(1125, 285));

        // The shadow's place is computed from label 0, wherever that stands.
        moveTwips(label(version, "LblProductName0"), 1200, 300);
        version.load();
        QCOMPARE(positionTwips(label(version, "LblProductName1")), QPoint(1245, 345));

        // A fresh load after closing starts from the stored layout again.
        button(version, "CmdOK").click();
        destroyUnloaded();
        FormVersion& again = m_session->forms.show<FormVersion>();
        QCOMPARE(positionTwips(label(again, "LblProductName0")), QPoint(1080, 240));
        QCOMPARE(positionTwips(label(again, "LblProductName1")), QPoint(1125, 285));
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
            QTest::mouseClick(&button(version, "CmdOK"), Qt::LeftButton);
            break;
        case CloseBy::IconClick:
            QTest::mouseClick(&button(version, "CmdIcon"), Qt::LeftButton);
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

    // The About window's Load disables the calculator before anything else: when it loads the
    // Readme window, hidden, the calculator is already disabled, and it stays disabled through
    // everything that window does while it is made and loaded.
    void calculatorDisabledBeforeReadmeLoads()
    {
        Forms& forms = m_session->forms;
        FormMain& main = forms.show<FormMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(forms.find<FormBrowser>(), nullptr);

        // Whether the calculator was enabled at each event that reached the Readme window or
        // one of its controls.
        QList<bool> enabledAtReadmeEvents;
        EventWatch watch([&](QObject* watched) {
            if (!watched->isWidgetType())
                return;
            if (qobject_cast<FormBrowser*>(static_cast<QWidget*>(watched)->window()) != nullptr)
                enabledAtReadmeEvents.append(main.isEnabled());
        });
        forms.show<FormVersion>();
        QVERIFY(forms.find<FormBrowser>() != nullptr);
        QVERIFY(!enabledAtReadmeEvents.isEmpty());
        QCOMPARE(enabledAtReadmeEvents.count(true), 0);
    }

    void escapeLeavesItOpen()
    {
        Forms& forms = m_session->forms;
        FormMain& main = forms.show<FormMain>();
        FormVersion& version = forms.show<FormVersion>();
        QVERIFY(QTest::qWaitForWindowActive(&version));

        QTest::keyClick(&button(version, "CmdOK"), Qt::Key_Escape);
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

        button(version, "CmdOK").click();
        QCOMPARE(forms.find<FormVersion>(), nullptr);
        QCOMPARE(forms.find<FormBrowser>(), nullptr);
        QVERIFY(forms.get<FormMain>().isEnabled());
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Session> m_session;
    QPalette m_palette;
};

QTEST_MAIN(FormVersionTest)
#include "FormVersionTest.moc"
