// SPDX-License-Identifier: MIT
// The calculator window driven as a user drives it: controls found by their names, pressed
// with the mouse and the keyboard on a real X server, beeps counted by the test services.

#include "TestServices.h"

#include "runtime/Captions.h"
#include "runtime/Forms.h"
#include "windows/FormMain.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using zirazez::FormMain;
using zirazez::runtime::ProgramInfo;

namespace {

// Where the label's text is drawn: the bounding box, in the label's pixels, of the points
// inside its border that are much darker than its light ground.
QRect inkRect(QWidget& label)
{
    // The picture is in device pixels, which on a scaled screen are finer than the label's own.
    // The scan runs in device pixels, and the box is converted at the end.
    const QImage image = label.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // The border is one label pixel wide. Rounding up skips all of it on a fractional scale: at
    // 1.5, two device pixels are left out on each side.
    const int border = qCeil(ratio);
    // The box starts inside out, with left and top past the image and right and bottom at -1, so
    // the first dark point sets all four sides.
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = border; y < image.height() - border; ++y) {
        for (int x = border; x < image.width() - border; ++x) {
            // Gray values run from 0 to 255. The result label's ground of (216, 254, 254) comes to
            // about 240, far above the limit, so only the glyphs and the darker part of their
            // smoothed edges count.
            if (qGray(image.pixel(x, y)) >= 160)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // No dark point was found. The null rectangle is not valid, which callers can test for.
    if (right < 0)
        return {};
    // Both corners belong to the rectangle. At a scale of 2, a right edge at device pixel 9
    // becomes label pixel 4.
    return QRect(QPoint(qFloor(left / ratio), qFloor(top / ratio)),
                 QPoint(qFloor(right / ratio), qFloor(bottom / ratio)));
}

ProgramInfo named(const QString& productName)
{
    // Starts from the build's own values, so only the product name differs from a normal start.
    ProgramInfo info = ProgramInfo::fromBuild();
    info.productName = productName;
    return info;
}

} // namespace

class FormMainTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row starts with a fresh window and an empty memory, since QTest runs init and cleanup
    // around it. The tests count beeps and compare memory on that assumption.
    void init();
    void cleanup();

    void startsReadyForAFormula();
    void titleIsTheProductName_data();
    void titleIsTheProductName();
    void controlsFollowTheLayout_data();
    void controlsFollowTheLayout();
    void menusHoldTheirItems();
    void resultLabelsKeepDarkTextUnderADarkTheme();
    void captionsAreKeptExactlyAndShownAsPlainText();

    void typedFormulaAndEnterShowTheResult();
    void longResultsAreShownWhole_data();
    void longResultsAreShownWhole();
    void errorTextEndsOneSpaceBeforeTheMargin();
    void evaluation_data();
    void evaluation();
    void keypadAppendsByIndex_data();
    void keypadAppendsByIndex();
    void lineBreakKeys_data();
    void lineBreakKeys();
    void backspace_data();
    void backspace();
    void backspaceOnEmptyKeepsTheFocusOnItself();
    void clearKeepsTheMemory();
    void resultToInput_data();
    void resultToInput();

    void memorySequences_data();
    void memorySequences();
    void storingAResultBeyondADoubleChangesNothing();
    void accessKeysPressTheMemoryButtons_data();
    void accessKeysPressTheMemoryButtons();

    void keysActInTheOrderTyped_data();
    void keysActInTheOrderTyped();

    void accessKeysOpenTheMenus_data();
    void accessKeysOpenTheMenus();
    void tabVisitsOnlyTheMemoryButtons();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void escapeOnAMemoryButtonClearsTheFormula();

    void everyControlHasAnAccessibleName();
    void newResultsAreAnnounced();
    void valuesAreInTheAccessibleTree_data();
    void valuesAreInTheAccessibleTree();

private:
    void press(QPushButton* button);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeFormula(const QString& text);
    // Fails the test on a step it doesn't know, so a typing error in a table can't pass as a step
    // without effect.
    void step(const QString& step);
    // The formula as the window hands it to the engine.
    QString formula() const { return m_form->formula(); }
    QString result() const { return m_lblOutput->text(); }
    QWidget* focused() const { return QApplication::focusWidget(); }

    std::unique_ptr<Session> m_session;
    // The window and the controls below belong to the session. These pointers hold until cleanup
    // and are looked up again by the next init.
    FormMain* m_form = nullptr;
    QPlainTextEdit* m_txtInput = nullptr;
    QLabel* m_lblOutput = nullptr;
    QLabel* m_lblMemory = nullptr;
    QPushButton* m_cmdUp = nullptr;
    QPushButton* m_cmdBS = nullptr;
    QPushButton* m_cmdClear = nullptr;
    QPushButton* m_cmdExec = nullptr;
    // The position in each array is the number at the end of the control's name, so index 12 is
    // CmdString12. For the memory buttons 0 to 3 stand for MC, MR, MS and M＋.
    std::array<QPushButton*, FormMain::CmdStringCount> m_cmdString{};
    std::array<QPushButton*, FormMain::CmdMemoryCount> m_cmdMemory{};
};

void FormMainTest::init()
{
    m_session = std::make_unique<Session>(ProgramInfo::fromBuild());
    m_form = &m_session->forms.show<FormMain>();
    // Without activation no widget has the focus, and key would have no target.
    QVERIFY(QTest::qWaitForWindowActive(m_form));

    m_txtInput = &control<QPlainTextEdit>(*m_form, "TxtInput");
    m_lblOutput = &control<QLabel>(*m_form, "LblOutput");
    m_lblMemory = &control<QLabel>(*m_form, "LblMemory");
    m_cmdUp = &control<QPushButton>(*m_form, "CmdUp");
    m_cmdBS = &control<QPushButton>(*m_form, "CmdBS");
    m_cmdClear = &control<QPushButton>(*m_form, "CmdClear");
    m_cmdExec = &control<QPushButton>(*m_form, "CmdExec");
    // Looks the keys up by number, from CmdString0 to CmdString18. The count comes from the form,
    // so the loop and the array keep the same size.
    for (int i = 0; i < FormMain::CmdStringCount; ++i)
        m_cmdString[i] = &control<QPushButton>(*m_form, QStringLiteral("CmdString%1").arg(i));
    for (int i = 0; i < FormMain::CmdMemoryCount; ++i)
        m_cmdMemory[i] = &control<QPushButton>(*m_form, QStringLiteral("CmdMemory%1").arg(i));
}

void FormMainTest::cleanup()
{
    // The session's windows must be gone before the next init shows another. A second call finds
    // the pointer empty and does nothing.
    m_session.reset();
    m_form = nullptr;
}

// Sends real mouse events instead of calling click(), so the button's focus policy takes effect.
// That is what gives the focus checks after a press their meaning.
void FormMainTest::press(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// The key goes to whatever has the focus at that moment, so the outcome depends on where the step
// before left it. Tests that press Tab first use this to reach a button.
void FormMainTest::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = focused();
    QVERIFY(target != nullptr);
    QTest::keyClick(target, key, modifiers);
}

// Adds the text at the caret. Giving the box the focus doesn't move the caret, so two calls in a
// row continue the same formula.
void FormMainTest::typeFormula(const QString& text)
{
    m_txtInput->setFocus();
    QTest::keyClicks(m_txtInput, text);
}

// One step of a recorded session: a button by its caption's meaning, or text typed into the
// formula box after "type ".
void FormMainTest::step(const QString& step)
{
    // The prefix with its space is five characters long, so "type 1+" types "1+". It is tested
    // first, which lets a typed text be anything, even the caption of a button.
    if (step.startsWith(QLatin1String("type ")))
        typeFormula(step.mid(5));
    else if (step == QLatin1String("="))
        press(m_cmdExec);
    else if (step == QLatin1String("C"))
        press(m_cmdClear);
    else if (step == QLatin1String("MC"))
        press(m_cmdMemory[0]);
    else if (step == QLatin1String("MR"))
        press(m_cmdMemory[1]);
    else if (step == QLatin1String("MS"))
        press(m_cmdMemory[2]);
    else if (step == QLatin1String("M+"))
        press(m_cmdMemory[3]);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

void FormMainTest::startsReadyForAFormula()
{
    // The session was made from the build's own information, so this is the product name the build
    // supplies.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Zirazez"));
    QCOMPARE(formula(), QString());
    QCOMPARE(result(), QStringLiteral("0"));
    QCOMPARE(m_lblMemory->text(), QString());
    QCOMPARE(focused(), m_txtInput);

    // 4215 × 4950 twips of client area below the menu bar, and no way to resize it.
    const QWidget* client = m_txtInput->parentWidget();
    // At 15 twips to the pixel, 4215 / 15 is 281 and 4950 / 15 is 330.
    QCOMPARE(client->size(), QSize(281, 330));
    // Equal limits leave the window manager no size to choose from, which is what fixes the
    // window.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QCOMPARE(m_form->height(), 330 + m_form->findChild<QMenuBar*>()->height());
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // Centred, once placed by its frame: a window manager slow to tell its frame has the
    // window placed by a guess first and again once the frame is known.
    const auto offset = [this] {
        return m_form->frameGeometry().center() - m_form->screen()->availableGeometry().center();
    };
    // The offset is worked out again on each try, because the window may still be moved. Two
    // pixels in all are allowed, since centring an odd size in an even space, or the reverse, has
    // to round on each axis.
    QTRY_VERIFY2(
        offset().manhattanLength() <= 2,
        qPrintable(QStringLiteral("off centre by %1, %2").arg(offset().x()).arg(offset().y())));
}

void FormMainTest::titleIsTheProductName_data()
{
    QTest::addColumn<QString>("productName");
    QTest::newRow("another name") << QStringLiteral("電卓 2");
    // An empty name has to give an empty title, so a fallback to some other name would fail here.
    QTest::newRow("empty: no other name instead") << QString();
}

void FormMainTest::titleIsTheProductName()
{
    QFETCH(QString, productName);
    Session session(named(productName));
    // The form is fetched and not shown, which is enough for the title. The last check confirms
    // that fetching it doesn't put it on screen.
    const FormMain& form = session.forms.get<FormMain>();
    QCOMPARE(form.windowTitle(), productName);
    QVERIFY(!form.isVisible());
}

void FormMainTest::controlsFollowTheLayout_data()
{
    // Rectangles in pixels: the layout's twips divided by 15; frame members count from the
    // frame. A point size of 0 stands for the window's own font.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<Qt::FocusPolicy>("focus");

    QTest::newRow("TxtInput") << "TxtInput" << QRect(8, 0, 265, 49) << QString()
                              << "数式を入力します" << 0.0 << false << Qt::StrongFocus;
    QTest::newRow("LblOutput") << "LblOutput" << QRect(8, 56, 201, 25) << "0"
                               << "計算結果を表示します" << 12.0 << true << Qt::NoFocus;
    QTest::newRow("CmdUp") << "CmdUp" << QRect(216, 56, 57, 25) << QString()
                           << "計算結果をコピーします" << 0.0 << false << Qt::ClickFocus;
    QTest::newRow("CmdBS") << "CmdBS" << QRect(8, 88, 41, 25) << "BS"
                           << "バックスペース" << 11.25 << false << Qt::ClickFocus;
    QTest::newRow("CmdClear") << "CmdClear" << QRect(216, 88, 57, 57) << "C" << QString() << 12.0
                              << true << Qt::ClickFocus;
    QTest::newRow("CmdString12") << "CmdString12" << QRect(160, 120, 49, 25) << "+"
                                 << "加算" << 12.0 << true << Qt::ClickFocus;
    QTest::newRow("CmdExec") << "CmdExec" << QRect(216, 152, 57, 89) << "＝" << QString() << 12.0
                             << true << Qt::ClickFocus;
    QTest::newRow("CmdString10") << "CmdString10" << QRect(56, 216, 41, 25) << "00" << QString()
                                 << 11.25 << false << Qt::ClickFocus;
    QTest::newRow("FrameMemory") << "FrameMemory" << QRect(8, 248, 265, 73) << "メモリー機能"
                                 << QString() << 8.25 << false << Qt::NoFocus;
    // Counted from the frame, which itself stands at (8, 248), so the label's corner is at (16,
    // 264) in the client area.
    QTest::newRow("LblMemory") << "LblMemory" << QRect(8, 16, 249, 17) << QString()
                               << "メモリー 内容" << 0.0 << false << Qt::NoFocus;
    QTest::newRow("CmdMemory0") << "CmdMemory0" << QRect(8, 40, 57, 25) << "MC(&L)"
                                << "メモリ- 消去" << 9.75 << false << Qt::StrongFocus;
    QTest::newRow("CmdMemory3") << "CmdMemory3" << QRect(200, 40, 57, 25) << "M＋(&P)"
                                << "メモリー 加算" << 9.75 << false << Qt::StrongFocus;
}

void FormMainTest::controlsFollowTheLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(Qt::FocusPolicy, focus);

    const QWidget* widget = &control(*m_form, name);
    QCOMPARE(widget->geometry(), rect);
    QCOMPARE(widget->toolTip(), toolTip);
    QCOMPARE(widget->focusPolicy(), focus);
    // For 0 the comparison is with the window's font, so these rows follow the desktop's font size
    // instead of fixing a number.
    QCOMPARE(widget->font().pointSizeF(), points == 0 ? m_form->font().pointSizeF() : points);
    QCOMPARE(widget->font().bold(), bold);
    // Each kind of control keeps its caption in a different property. The formula box has none of
    // them, so its row leaves the caption unchecked.
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        QCOMPARE(button->text(), caption);
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        QCOMPARE(label->text(), caption);
    else if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
        QCOMPARE(frame->title(), caption);

    // An icon gives a pixmap no larger than its picture, so getting the full 29 by 22 shows that a
    // picture is present and big enough. A missing one would give an empty pixmap.
    if (name == QLatin1String("CmdUp"))
        QCOMPARE(m_cmdUp->icon().pixmap(QSize(29, 22)).size(), QSize(29, 22));
    // Geometry is relative to the parent, so the same numbers could hold inside another container.
    // The parent is therefore checked by name.
    if (name == QLatin1String("LblMemory"))
        QCOMPARE(widget->parentWidget()->objectName(), QStringLiteral("FrameMemory"));
}

void FormMainTest::menusHoldTheirItems()
{
    // Turns a menu into a list of "name=caption" in the order shown, with "-" for a separator. One
    // comparison then covers the names, the captions with their access keys, the order and any
    // extra item.
    const auto captions = [this](const char* menuName) {
        QStringList list;
        const auto& menu = control<QMenu>(*m_form, QLatin1String(menuName));
        for (const QAction* action : menu.actions())
            list << action->objectName() + QLatin1Char('=') +
                        (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    };
    QCOMPARE(captions("MnuEdit"), QStringList({"MnuCopy=コピー(&C)", "MnuPaste=貼り付け(&P)",
                                               "MnuSeparate1=-", "MnuClose=閉じる(&X)"}));
    QCOMPARE(captions("MnuHelp"), QStringList({"MnuReadme=お読みください(&S)", "MnuSeparate2=-",
                                               "MnuVersion=バージョン情報(&A)"}));
    QCOMPARE(control<QMenu>(*m_form, "MnuEdit").title(), QStringLiteral("編集(&E)"));
    QCOMPARE(control<QMenu>(*m_form, "MnuHelp").title(), QStringLiteral("ヘルプ(&H)"));
}

void FormMainTest::resultLabelsKeepDarkTextUnderADarkTheme()
{
    // Labels take over colours when they are created, so the window from init is dropped and a new
    // one is built under the dark palette.
    cleanup();
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    init();

    QCOMPARE(m_lblOutput->palette().color(QPalette::Window), QColor(216, 254, 254));
    QCOMPARE(m_lblMemory->palette().color(QPalette::Window), QColor(255, 255, 255));
    for (const QLabel* label : {m_lblOutput, m_lblMemory}) {
        // A label that doesn't fill its background would let the dark window show through, and the
        // right ground colour in its palette would be of no use.
        QVERIFY(label->autoFillBackground());
        // The theme's text has a lightness of 230, so a label that took it over would fail by a
        // wide margin.
        QVERIFY(label->palette().color(QPalette::WindowText).lightness() < 64);
    }
    QApplication::setPalette(original);
}

void FormMainTest::longResultsAreShownWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Written as a subtraction from 0, because the grammar rejects a formula that starts with a
    // minus. The result has a sign, fifteen digits and a three-digit exponent, 22 characters in
    // all.
    QTest::newRow("negative with a three-digit exponent") << "0-10^300/3"
                                                          << "-3.33333333333333E+299";
    QTest::newRow("fifteen digits and a fraction") << "0-1/7"
                                                   << "-0.142857142857143";
    QTest::newRow("short negative") << "1-8"
                                    << "-7";
}

// Every character is drawn, and no ink touches the border: the sign at the left and the last
// digit at the right keep at least two pixels of the label's ground between them and it.
void FormMainTest::longResultsAreShownWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // Kept before the evaluation, to be compared with the font once a short result is back.
    const QFont designed = m_lblOutput->font();
    typeFormula(text);
    key(Qt::Key_Return);
    QCOMPARE(result(), expected);
    // Measured with the font the label has now, after the result is shown, so a font changed to
    // make the text fit is taken into account.
    const int width = m_lblOutput->fontMetrics().horizontalAdvance(expected);
    QVERIFY2(
        width <= m_lblOutput->contentsRect().width(),
        qPrintable(
            QStringLiteral("%1 px in %2 px").arg(width).arg(m_lblOutput->contentsRect().width())));
    QVERIFY(m_lblOutput->font().bold());

    // The width above is only a calculation. This looks at what was really painted, so clipped or
    // shifted text is found as well.
    const QRect ink = inkRect(*m_lblOutput);
    const int border = m_lblOutput->lineWidth();
    QVERIFY(ink.isValid());
    QVERIFY2(
        ink.left() - border >= 2,
        qPrintable(QStringLiteral("ink from x = %1, border %2 px").arg(ink.left()).arg(border)));
    // The last column inside the border is width - border - 1. With a width of 201 and a border of
    // 1 that is 199, so the ink may reach 197 at most.
    QVERIFY2(m_lblOutput->width() - border - 1 - ink.right() >= 2,
             qPrintable(QStringLiteral("ink to x = %1 of %2").arg(ink.right()).arg(width)));

    // A short result is shown in the label's own size again.
    press(m_cmdClear);
    QCOMPARE(m_lblOutput->font(), designed);
}

// "Input Error " is drawn with its trailing space: it stands one space further left than the
// same text without the space, which ends at the label's inner margin.
void FormMainTest::errorTextEndsOneSpaceBeforeTheMargin()
{
    // Sets the caption directly to get a reference picture, since no evaluation gives the error
    // text without its space.
    zirazez::runtime::setLabelCaption(*m_lblOutput, QStringLiteral("Input Error"));
    const QRect withoutSpace = inkRect(*m_lblOutput);
    typeFormula(QStringLiteral("1+"));
    key(Qt::Key_Return);
    QCOMPARE(result(), QStringLiteral("Input Error "));
    const QRect shown = inkRect(*m_lblOutput);

    const int space = m_lblOutput->fontMetrics().horizontalAdvance(u' ');
    // The comparison below allows one pixel of rounding. With a space that narrow, text that
    // hadn't moved at all would pass, so the space has to be clearly wider.
    QVERIFY(space >= 3);
    // Positive when the text with the space ends further left, as right-aligned text should when
    // the space is drawn.
    const int shift = withoutSpace.right() - shown.right();
    QVERIFY2(qAbs(shift - space) <= 1,
             qPrintable(QStringLiteral("moved %1 px for a %2 px space").arg(shift).arg(space)));
    // The whole text moved, not only its end: the same width, within a pixel of rounding.
    QVERIFY(qAbs(shown.width() - withoutSpace.width()) <= 1);
    // Without it the text ends a few pixels inside the border: the label's margin, and the
    // letter r's own side bearing.
    const int border = m_lblOutput->width() - m_lblOutput->lineWidth();
    const int toBorder = border - 1 - withoutSpace.right();
    QVERIFY2(toBorder >= 2 && toBorder <= 6, qPrintable(QString::number(toBorder)));
}

void FormMainTest::captionsAreKeptExactlyAndShownAsPlainText()
{
    // Holds a lone carriage return and a pair of return and line feed. The label shows each of
    // them as one line feed, while the caption reads back exactly as given. The tags must appear
    // as characters, which needs the plain text format.
    const QString text = QStringLiteral("<b>1</b>\r2\r\n3");
    zirazez::runtime::setLabelCaption(*m_lblMemory, text);
    QCOMPARE(zirazez::runtime::labelCaption(*m_lblMemory), text);
    QCOMPARE(m_lblMemory->text(), QStringLiteral("<b>1</b>\n2\n3"));
    QCOMPARE(m_lblMemory->textFormat(), Qt::PlainText);
    QCOMPARE(m_lblOutput->textFormat(), Qt::PlainText);
}

void FormMainTest::typedFormulaAndEnterShowTheResult()
{
    // The brackets give 7, the power 49 and the product 612.5. Multiplying before the power would
    // give 7656.25.
    typeFormula(QStringLiteral("12.5*(3+4)^2"));
    key(Qt::Key_Return);
    QCOMPARE(result(), QStringLiteral("612.5"));
    QCOMPARE(m_txtInput->toPlainText(), QStringLiteral("12.5*(3+4)^2"));
    QCOMPARE(focused(), m_txtInput);

    // The formula stays for a second evaluation, which gives the same result.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(result(), QStringLiteral("612.5"));
    QCOMPARE(m_session->services.beeps, 0);
}

void FormMainTest::evaluation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    // Nothing to evaluate counts as 0 and not as an error, so there is no beep.
    QTest::newRow("empty formula is 0") << QString() << "0" << 0;
    // Working from left to right would give 20.
    QTest::newRow("priorities") << "2+3*4"
                                << "14" << 0;
    QTest::newRow("division by zero") << "1/0"
                                      << "Input Error " << 1;
    QTest::newRow("letter") << "2a"
                            << "Input Error " << 1;
    QTest::newRow("line break") << "1\n+2"
                                << "Input Error " << 1;
    // The digit is one to Unicode but not to the grammar, which takes the plain digits only. The
    // no-break space in the next row fails in the same way.
    QTest::newRow("full-width digit") << "１+2"
                                      << "Input Error " << 1;
    QTest::newRow("no-break space") << "1\u00A0+2"
                                    << "Input Error " << 1;
    // There is no sign in front of a number. This is why negative results fail when they are put
    // back into a formula, as the tests of CmdUp and the memory show.
    QTest::newRow("leading minus") << "-3"
                                   << "Input Error " << 1;
}

void FormMainTest::evaluation()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, beeps);

    // Inserted and not typed, because the rows include a line break, and an Enter key would start
    // the evaluation.
    m_txtInput->insertPlainText(text);
    press(m_cmdExec);
    QCOMPARE(result(), expected);
    QCOMPARE(m_session->services.beeps, beeps);
    QCOMPARE(formula(), text);
    QCOMPARE(focused(), m_txtInput);
}

void FormMainTest::keypadAppendsByIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("appended");
    // The position in the list is the number of the key: 0 to 9 are the digits, 10 is "00", 11 the
    // point, and the operators and brackets follow.
    const char* texts[] = {"0",  "1", "2", "3", "4", "5", "6", "7", "8", "9",
                           "00", ".", "+", "-", "*", "/", "^", "(", ")"};
    // A key added to the form without a text here stops the build, instead of being left out of
    // the test or reading past the list.
    static_assert(std::size(texts) == FormMain::CmdStringCount);
    for (int i = 0; i < FormMain::CmdStringCount; ++i)
        QTest::addRow("CmdString%d", i) << i << QString::fromLatin1(texts[i]);
}

void FormMainTest::keypadAppendsByIndex()
{
    QFETCH(int, index);
    QFETCH(QString, appended);

    typeFormula(QStringLiteral("1+2"));
    // The caret at the start: keys append at the end all the same.
    m_txtInput->moveCursor(QTextCursor::Start);
    // With a 5, an insertion at the caret would give "51+2", while appending gives "1+25".
    press(m_cmdString[index]);
    QCOMPARE(formula(), QStringLiteral("1+2") + appended);
    QCOMPARE(focused(), m_txtInput);
    // A key of the keypad adds to the formula without evaluating it, so the start value is still
    // shown.
    QCOMPARE(result(), QStringLiteral("0"));
}

void FormMainTest::lineBreakKeys_data()
{
    QTest::addColumn<Qt::Key>("keyCode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Ctrl+Return") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+keypad Enter")
        << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier);
}

void FormMainTest::lineBreakKeys()
{
    QFETCH(Qt::Key, keyCode);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    typeFormula(QStringLiteral("1"));
    // With Ctrl held, Enter breaks the line instead of evaluating, so the result is still 0 until
    // the plain Enter further down.
    key(keyCode, modifiers);
    typeFormula(QStringLiteral("+2"));
    QCOMPARE(m_txtInput->toPlainText(), QStringLiteral("1\n+2"));
    QCOMPARE(formula(), QStringLiteral("1\n+2"));
    QCOMPARE(result(), QStringLiteral("0"));

    // The line break is a character outside the grammar.
    key(Qt::Key_Return);
    QCOMPARE(result(), QStringLiteral("Input Error "));
    QCOMPARE(m_session->services.beeps, 1);
}

void FormMainTest::backspace_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("last digit") << "12+3"
                                << "12+";
    QTest::newRow("one character") << "7"
                                   << "";
    // The character is stored as two UTF-16 units, and one press has to remove both. Removing a
    // single unit would leave half a character behind the 1.
    QTest::newRow("surrogate pair") << QStringLiteral("1\U0001F600") << "1";
    // The reverse case: only the "+" may go, and the pair before it has to stay whole.
    QTest::newRow("character after a pair")
        << QStringLiteral("\U0001F600+") << QStringLiteral("\U0001F600");
    QTest::newRow("line break") << "1\n"
                                << "1";
    QTest::newRow("line after a break") << "1\n2"
                                        << "1\n";
}

void FormMainTest::backspace()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    // Inserted so that line breaks and characters outside the basic plane reach the box unchanged.
    m_txtInput->insertPlainText(before);
    press(m_cmdBS);
    QCOMPARE(formula(), after);
    QCOMPARE(focused(), m_txtInput);
}

void FormMainTest::backspaceOnEmptyKeepsTheFocusOnItself()
{
    typeFormula(QStringLiteral("2+3"));
    key(Qt::Key_Return);
    QCOMPARE(result(), QStringLiteral("5"));
    // A line break from Ctrl+Enter goes with one press, like any other character.
    key(Qt::Key_Return, Qt::ControlModifier);
    // "2+3" and the line break are four characters, so four presses empty the formula. The focus
    // returns to the formula box each time, the last press included.
    for (int i = 0; i < 4; ++i)
        press(m_cmdBS);
    QCOMPARE(formula(), QString());
    QCOMPARE(focused(), m_txtInput);

    QSignalSpy bs(m_cmdBS, &QPushButton::clicked);
    QSignalSpy exec(m_cmdExec, &QPushButton::clicked);
    // With nothing to delete, the focus that the click moved to BS is not handed back. This sets
    // the button apart from its behaviour on a formula with text.
    press(m_cmdBS);
    QCOMPARE(bs.count(), 1);
    QCOMPARE(focused(), m_cmdBS);
    // Enter now presses BS again, not "＝": the result stays.
    key(Qt::Key_Return);
    QCOMPARE(bs.count(), 2);
    QCOMPARE(exec.count(), 0);
    QCOMPARE(result(), QStringLiteral("5"));
    QCOMPARE(focused(), m_cmdBS);
}

void FormMainTest::clearKeepsTheMemory()
{
    typeFormula(QStringLiteral("1+2"));
    press(m_cmdExec);
    press(m_cmdMemory[2]);
    QCOMPARE(m_lblMemory->text(), QStringLiteral("3"));
    press(m_cmdClear);
    QCOMPARE(formula(), QString());
    QCOMPARE(result(), QStringLiteral("0"));
    QCOMPARE(m_lblMemory->text(), QStringLiteral("3"));
    QCOMPARE(focused(), m_txtInput);
    // The label alone doesn't show that the value survived, so it is also recalled into the empty
    // formula.
    press(m_cmdMemory[1]);
    QCOMPARE(formula(), QStringLiteral("3"));
}

void FormMainTest::resultToInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("again");
    QTest::addColumn<int>("beeps");

    // The columns are the formula typed, the result first shown and then copied into the formula,
    // and the result of evaluating that copy. The beeps count both evaluations.
    QTest::newRow("number") << "2*3.5"
                            << "7"
                            << "7" << 0;
    QTest::newRow("start value") << QString() << "0"
                                 << "0" << 0;
    // The first evaluation beeps for the missing operand, the second because the error text has
    // become the formula.
    QTest::newRow("error text") << "1+"
                                << "Input Error "
                                << "Input Error " << 2;
    // "-3" is a fine result but not a formula, since it starts with a minus. Only the second
    // evaluation beeps.
    QTest::newRow("negative result") << "1-4"
                                     << "-3"
                                     << "Input Error " << 1;
    // A result in exponent form contains the letter E, which the grammar doesn't accept.
    QTest::newRow("exponent form") << "10^15"
                                   << "1E+15"
                                   << "Input Error " << 1;
}

void FormMainTest::resultToInput()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, again);
    QFETCH(int, beeps);

    typeFormula(text);
    key(Qt::Key_Return);
    QCOMPARE(result(), shown);
    press(m_cmdUp);
    // The copied result replaces the formula. Appending it to "2*3.5" would give "2*3.57".
    QCOMPARE(formula(), shown);
    QCOMPARE(focused(), m_txtInput);
    key(Qt::Key_Return);
    QCOMPARE(result(), again);
    QCOMPARE(m_session->services.beeps, beeps);
}

void FormMainTest::memorySequences_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<int>("beeps");

    // With an empty memory MR leaves the 7 alone and writes no 0.
    QTest::newRow("MR with nothing stored") << QStringList{"type 7", "MR"} << "7"
                                            << "0"
                                            << "" << 0;
    // A stored 0 is shown as "0", which keeps it apart from an empty memory with its empty
    // caption.
    QTest::newRow("MS of the start value") << QStringList{"MS"} << ""
                                           << "0"
                                           << "0" << 0;
    // The error text is not a number, so MS stores 0 for it. The single beep comes from the
    // evaluation, and storing adds none.
    QTest::newRow("MS of an error stores 0") << QStringList{"type 1+", "=", "MS"} << "1+"
                                             << "Input Error "
                                             << "0" << 1;
    QTest::newRow("MS then MR") << QStringList{"type 25/2", "=", "MS", "C", "MR"} << "12.5"
                                << "0"
                                << "12.5" << 0;
    QTest::newRow("MR after MC leaves the formula")
        << QStringList{"type 4", "=", "MS", "MC", "MR"} << "4"
        << "4"
        << "" << 0;
    // M+ builds a formula from the memory, a "+" and the result shown. An empty memory counts as
    // 0, which gives " 0+7", and the memory stays empty.
    QTest::newRow("M+ after MC adds 0")
        << QStringList{"type 5", "=", "MS", "MC", "C", "type 7", "=", "M+"} << " 0+7"
        << "7"
        << "" << 0;
    // M+ changes the result and not the memory. The three presses evaluate " 5+7" to 12, " 5+12"
    // to 17 and " 5+17" to 22, with 5 still stored.
    QTest::newRow("M+ three times")
        << QStringList{"type 5", "=", "MS", "C", "type 7", "=", "M+", "M+", "M+"} << " 5+17"
        << "22"
        << "5" << 0;
    QTest::newRow("M+ of an error") << QStringList{"type 1+", "=", "M+"} << " 0+Input Error "
                                    << "Input Error "
                                    << "" << 2;
    // A negative memory has its minus where the others have a leading space. The formula then
    // starts with a minus and is rejected.
    QTest::newRow("M+ with a negative memory")
        << QStringList{"type 1-4", "=", "MS", "C", "type 7", "=", "M+"} << "-3+7"
        << "Input Error "
        << "-3" << 1;
    // A "+" directly followed by a minus is not in the grammar either, so a negative result can't
    // be added this way.
    QTest::newRow("M+ with a negative result")
        << QStringList{"type 5", "=", "MS", "C", "type 0-3", "=", "M+"} << " 5+-3"
        << "Input Error "
        << "5" << 1;
    QTest::newRow("MR of a negative memory")
        << QStringList{"type 1-4", "=", "MS", "C", "MR", "="} << "-3"
        << "Input Error "
        << "-3" << 1;
    QTest::newRow("memory in exponent form")
        << QStringList{"type 10^15", "=", "MS", "C", "type 1", "=", "M+"} << " 1E+15+1"
        << "Input Error "
        << "1E+15" << 1;
}

void FormMainTest::memorySequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, formula);
    QFETCH(QString, result);
    QFETCH(QString, memory);
    QFETCH(int, beeps);

    for (const QString& s : steps) {
        step(s);
        // Every button in these sequences has to give the focus back to the formula box. A typing
        // step sets the focus itself, so checking it there would show nothing.
        if (!s.startsWith(QLatin1String("type ")))
            QCOMPARE(focused(), m_txtInput);
    }
    // The fetched values have the same names as the methods and hide them, so this-> is needed to
    // reach the methods.
    QCOMPARE(this->formula(), formula);
    QCOMPARE(this->result(), result);
    QCOMPARE(m_lblMemory->text(), memory);
    QCOMPARE(m_session->services.beeps, beeps);
}

void FormMainTest::storingAResultBeyondADoubleChangesNothing()
{
    typeFormula(QStringLiteral("5"));
    press(m_cmdExec);
    press(m_cmdMemory[2]);
    press(m_cmdClear);
    // The largest double, written with 15 digits, reads back beyond the range of a double.
    typeFormula(QStringLiteral("17976931348623157*10^292"));
    press(m_cmdExec);
    QCOMPARE(result(), QStringLiteral("1.79769313486232E+308"));
    press(m_cmdMemory[2]);
    // The store is refused as a whole: the label keeps the 5 it had, and the focus still returns
    // to the formula box.
    QCOMPARE(m_lblMemory->text(), QStringLiteral("5"));
    QCOMPARE(focused(), m_txtInput);
    // The memory still holds 5.
    press(m_cmdClear);
    typeFormula(QStringLiteral("1"));
    press(m_cmdExec);
    // Adds the stored 5 to the shown 1. A result of 6 proves that the value behind the label is
    // unchanged too, not just its caption.
    press(m_cmdMemory[3]);
    QCOMPARE(result(), QStringLiteral("6"));
}

void FormMainTest::accessKeysPressTheMemoryButtons_data()
{
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("index");
    // The formula afterwards: M＋ writes the sum it runs into it, the others leave it empty.
    QTest::addColumn<QString>("formula");
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
    QTest::newRow("Alt+L, MC") << Qt::Key_L << alt << 0 << "";
    QTest::newRow("Alt+R, MR") << Qt::Key_R << alt << 1 << "";
    QTest::newRow("Alt+M, MS") << Qt::Key_M << alt << 2 << "";
    // On a fresh window the memory is empty and the result is 0, so the sum written is " 0+0",
    // with the space that stands before a number without a minus.
    QTest::newRow("Alt+P, M+") << Qt::Key_P << alt << 3 << " 0+0";
    // Shift held by habit changes nothing, and types no capital into the formula.
    QTest::newRow("Alt+Shift+L, MC") << Qt::Key_L << altShift << 0 << "";
    QTest::newRow("Alt+Shift+R, MR") << Qt::Key_R << altShift << 1 << "";
    QTest::newRow("Alt+Shift+M, MS") << Qt::Key_M << altShift << 2 << "";
    QTest::newRow("Alt+Shift+P, M+") << Qt::Key_P << altShift << 3 << " 0+0";
}

void FormMainTest::accessKeysPressTheMemoryButtons()
{
    QFETCH(Qt::Key, letter);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, index);
    QFETCH(QString, formula);

    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them. All four
    // buttons are watched, to catch a key that presses the wrong one or more than one.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : m_cmdMemory)
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    key(letter, modifiers);
    // The Click has run by the time the key has been delivered.
    QCOMPARE(spies[index]->count(), 1);
    for (int i = 0; i < FormMain::CmdMemoryCount; ++i)
        QCOMPARE(spies[i]->count(), i == index ? 1 : 0);
    QCOMPARE(focused(), m_txtInput);
    // Also shows that the letter itself was not typed into the box.
    QCOMPARE(m_txtInput->toPlainText(), formula);
}

void FormMainTest::keysActInTheOrderTyped_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<int>("beeps");

    // MS runs before the Escape behind it, and MR before the Enter behind it.
    QTest::newRow("MS, C, MR, =") << QStringList{"12.5",  "<Return>", "<Alt+M>",
                                                 "<Esc>", "<Alt+R>",  "<Return>"}
                                  << "12.5"
                                  << "12.5"
                                  << "12.5" << 0;
    // MS stores the 5 shown, not the 8 of the "＝" typed after it.
    QTest::newRow("MS before the next =")
        << QStringList{"2+3", "<Return>", "*2", "<Alt+M>", "<Return>"} << "2+3*2"
        << "8"
        << "5" << 0;
    // MC empties the memory before M＋ adds it, and M＋ leaves the focus in the formula box,
    // where the keys typed next land.
    QTest::newRow("MC, M+, typing")
        << QStringList{"7", "<Return>", "<Alt+M>", "<Alt+L>", "<Alt+P>", "*2"} << " 0+7*2"
        << "7"
        << "" << 0;
    // The 5 is stored, then the two M+ evaluate " 5+7" to 12 and " 5+12" to 17. The second can
    // only give 17 if the first has finished.
    QTest::newRow("M+ twice") << QStringList{"5", "<Return>", "<Alt+M>", "<Esc>",
                                             "7", "<Return>", "<Alt+P>", "<Alt+P>"}
                              << " 5+12"
                              << "17"
                              << "5" << 0;
    // Tab to MS: Space and Enter press it, and what is typed next goes into the formula.
    QTest::newRow("Space on MS, then typing")
        << QStringList{"6*7", "<Return>", "<Tab>", "<Tab>", "<Tab>", "<Space>", "+1"} << "6*7+1"
        << "42"
        << "42" << 0;
    // The same key does two things: the Enter on MS stores the 3 and returns the focus, and the
    // last one, now in the formula box, evaluates "3*2".
    QTest::newRow("Enter on MS, then =")
        << QStringList{"3", "<Return>", "<Tab>", "<Tab>", "<Tab>", "<Return>", "*2", "<Return>"}
        << "3*2"
        << "6"
        << "3" << 0;
    QTest::newRow("Shift+Enter is =") << QStringList{"1+1", "<Shift+Return>"} << "1+1"
                                      << "2"
                                      << "" << 0;
    QTest::newRow("Shift+keypad Enter is =") << QStringList{"2+2", "<Shift+Enter>"} << "2+2"
                                             << "4"
                                             << "" << 0;
    // By the time of the Escape the formula is "1+14". It is emptied and the result set to 0, so
    // the 9 stands alone.
    QTest::newRow("Shift+Escape is C")
        << QStringList{"1+1", "<Return>", "4", "<Shift+Esc>", "9"} << "9"
        << "0"
        << "" << 0;
    QTest::newRow("Shift+Escape on a memory button")
        << QStringList{"8", "<Return>", "<Tab>", "<Shift+Esc>", "1"} << "1"
        << "0"
        << "" << 0;
    // No other Enter key types anything into the formula.
    QTest::newRow("Enter with Alt, Meta or Ctrl+Shift")
        << QStringList{"1", "<Alt+Return>", "<Meta+Return>", "<Ctrl+Shift+Return>", "2"} << "12"
        << "0"
        << "" << 0;
    // The break stays in the formula, and the plain Enter then rejects it with one beep.
    QTest::newRow("Ctrl+Enter, then =")
        << QStringList{"1", "<Ctrl+Return>", "2", "<Return>"} << "1\n2"
        << "Input Error "
        << "" << 1;
}

void FormMainTest::keysActInTheOrderTyped()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, formula);
    QFETCH(QString, result);
    QFETCH(QString, memory);
    QFETCH(int, beeps);

    typeKeys(*m_form, keys);
    QCOMPARE(this->formula(), formula);
    // Qt's text editors insert this character for Shift+Enter when left to themselves. Finding it
    // would mean the key reached the editor instead of acting as "＝".
    QVERIFY(!this->formula().contains(QChar::LineSeparator));
    QCOMPARE(this->result(), result);
    QCOMPARE(m_lblMemory->text(), memory);
    QCOMPARE(m_session->services.beeps, beeps);
    QCOMPARE(focused(), m_txtInput);
}

void FormMainTest::accessKeysOpenTheMenus_data()
{
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("menu");
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
    QTest::newRow("Alt+E, Edit") << Qt::Key_E << alt << "MnuEdit";
    QTest::newRow("Alt+H, Help") << Qt::Key_H << alt << "MnuHelp";
    QTest::newRow("Alt+Shift+E, Edit") << Qt::Key_E << altShift << "MnuEdit";
    QTest::newRow("Alt+Shift+H, Help") << Qt::Key_H << altShift << "MnuHelp";
}

void FormMainTest::accessKeysOpenTheMenus()
{
    QFETCH(Qt::Key, letter);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, menu);

    auto* list = &control<QMenu>(*m_form, menu);
    QVERIFY(!list->isVisible());
    key(letter, modifiers);
    // A menu may take some event processing to appear, so the check is repeated until it is
    // visible.
    QTRY_VERIFY(list->isVisible());
    // An open popup holds the keyboard and would get in the way of the next row.
    list->close();
    QCOMPARE(m_txtInput->toPlainText(), QString());
}

void FormMainTest::tabVisitsOnlyTheMemoryButtons()
{
    // Five Tabs lead through the memory buttons and back to the formula box, and the sixth shows
    // that the round starts again. The keypad and command buttons take the focus by a click only,
    // so Tab passes them by.
    const QList<QWidget*> forward{m_cmdMemory[0], m_cmdMemory[1], m_cmdMemory[2],
                                  m_cmdMemory[3], m_txtInput,     m_cmdMemory[0]};
    QCOMPARE(focused(), m_txtInput);
    for (QWidget* expected : forward) {
        key(Qt::Key_Tab);
        QCOMPARE(focused(), expected);
    }
    // Starts from the MC button, where the forward round ended, so its first stop is the formula
    // box.
    const QList<QWidget*> backward{m_txtInput, m_cmdMemory[3], m_cmdMemory[2], m_cmdMemory[1],
                                   m_cmdMemory[0]};
    for (QWidget* expected : backward) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), expected);
    }
    // Tab moved the focus and typed nothing.
    QCOMPARE(formula(), QString());
}

void FormMainTest::keysPressTheFocusedButton_data()
{
    QTest::addColumn<Qt::Key>("keyCode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
}

void FormMainTest::keysPressTheFocusedButton()
{
    QFETCH(Qt::Key, keyCode);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    typeFormula(QStringLiteral("6*7"));
    key(Qt::Key_Return);
    QCOMPARE(result(), QStringLiteral("42"));
    // Tab to MS, then the key stores the result instead of evaluating.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), m_cmdMemory[2]);
    // Created after the first evaluation, so a count of 0 speaks for the key on the MS button
    // alone.
    QSignalSpy exec(m_cmdExec, &QPushButton::clicked);
    key(keyCode, modifiers);
    QCOMPARE(m_lblMemory->text(), QStringLiteral("42"));
    QCOMPARE(exec.count(), 0);
    // Storing from the keyboard gives the focus back to the formula box, just as a mouse click
    // does.
    QCOMPARE(focused(), m_txtInput);
}

void FormMainTest::escapeOnAMemoryButtonClearsTheFormula()
{
    typeFormula(QStringLiteral("2^3"));
    key(Qt::Key_Return);
    // MS returns the focus to the formula box, so the two Tabs below count from there and end on
    // MR.
    press(m_cmdMemory[2]);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), m_cmdMemory[1]);
    key(Qt::Key_Escape);
    QCOMPARE(formula(), QString());
    QCOMPARE(result(), QStringLiteral("0"));
    // Escape acts as C even while a memory button has the focus: 2^3 is gone from the formula and
    // the result, but the stored 8 remains.
    QCOMPARE(m_lblMemory->text(), QStringLiteral("8"));
    QCOMPARE(focused(), m_txtInput);
}

void FormMainTest::everyControlHasAnAccessibleName()
{
    // Named by the tool tip, or by the caption where there is none.
    int controls = 0;
    // The search goes through all levels and also returns widgets Qt makes for itself, such as
    // scroll bars. The name prefixes pick out the form's own controls.
    for (const QWidget* widget : m_form->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        const bool isControl =
            name.startsWith(QLatin1String("Txt")) || name.startsWith(QLatin1String("Lbl")) ||
            name.startsWith(QLatin1String("Cmd")) || name.startsWith(QLatin1String("Frame"));
        if (!isControl)
            continue;
        // Counted so that the loop can't pass by checking too little. The expected sum is 1 + 2 +
        // 4 + 19 + 1 + 4, or 31.
        ++controls;
        QString expected = widget->toolTip();
        if (expected.isEmpty()) {
            if (const auto* button = qobject_cast<const QPushButton*>(widget))
                expected = button->text();
            else if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
                expected = frame->title();
        }
        // A control with neither tool tip nor caption would otherwise pass, by comparing one empty
        // name with another.
        QVERIFY2(!expected.isEmpty(), qPrintable(name));
        QCOMPARE(widget->accessibleName(), expected);
    }
    // The formula box, two labels, four command buttons, 19 keys, the frame, four memory keys.
    QCOMPARE(controls, 1 + 2 + 4 + FormMain::CmdStringCount + 1 + FormMain::CmdMemoryCount);
    QCOMPARE(m_cmdExec->accessibleName(), QStringLiteral("＝"));
    QCOMPARE(m_lblOutput->accessibleName(), QStringLiteral("計算結果を表示します"));
}

void FormMainTest::newResultsAreAnnounced()
{
    // Drops whatever was announced while the window opened, so the list below starts with the
    // first evaluation.
    m_session->services.announcements.clear();
    typeFormula(QStringLiteral("6/4"));
    press(m_cmdExec);
    // Repeated on purpose: the same result again must be announced again, although the label's
    // text doesn't change.
    press(m_cmdExec);
    press(m_cmdMemory[2]);
    press(m_cmdMemory[0]);
    press(m_cmdClear);

    QStringList said;
    // Joins control and text so that a single comparison covers which label spoke, what it said
    // and in what order. Typing the formula has to add nothing.
    for (const auto& announcement : m_session->services.announcements)
        said << announcement.control + QLatin1Char('=') + announcement.text;
    // The memory after the word that names it, the empty memory as that word alone.
    QCOMPARE(said, QStringList({"LblOutput=1.5", "LblOutput=1.5", "LblMemory=メモリー 1.5",
                                "LblMemory=メモリー", "LblOutput=0"}));
}

void FormMainTest::valuesAreInTheAccessibleTree_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("memory");

    QTest::newRow("at start") << QStringList{} << "0"
                              << "";
    QTest::newRow("after MS") << QStringList{"6*7", "<Return>", "<Alt+M>"} << "42"
                              << "42";
    // C resets the result and leaves the memory, so the two labels have to be described
    // independently of each other.
    QTest::newRow("after MS and C") << QStringList{"6*7", "<Return>", "<Alt+M>", "<Esc>"} << "0"
                                    << "42";
    QTest::newRow("after MC") << QStringList{"6*7", "<Return>", "<Alt+M>", "<Alt+L>"} << "42"
                              << "";
    // The result is described with its trailing space, and the memory by the 0 that is stored for
    // an error.
    QTest::newRow("MS of an error") << QStringList{"1+", "<Return>", "<Alt+M>"} << "Input Error "
                                    << "0";
}

// Each label is named by its tool tip and described by the caption it shows, empty included.
void FormMainTest::valuesAreInTheAccessibleTree()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, result);
    QFETCH(QString, memory);

    typeKeys(*m_form, keys);
    // Qt keeps the interfaces it hands out and deletes them itself, so the test only borrows these
    // pointers.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_form);
    QAccessibleInterface* output = findAccessible(window, m_lblOutput);
    QAccessibleInterface* stored = findAccessible(window, m_lblMemory);
    QVERIFY(output != nullptr);
    QVERIFY(stored != nullptr);
    QCOMPARE(output->text(QAccessible::Name), QStringLiteral("計算結果を表示します"));
    QCOMPARE(output->text(QAccessible::Description), result);
    QCOMPARE(stored->text(QAccessible::Name), QStringLiteral("メモリー 内容"));
    // In the rows without a stored value this expects an empty description, so an old value left
    // behind by MC would be found.
    QCOMPARE(stored->text(QAccessible::Description), memory);
    QCOMPARE(stored->role(), QAccessible::StaticText);
}

// Makes this a test program of its own, with its own main and QApplication. The moc output below
// is needed because the class is declared in this source file.
QTEST_MAIN(FormMainTest)
#include "FormMainTest.moc"
