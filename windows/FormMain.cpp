// SPDX-License-Identifier: MIT
#include "windows/FormMain.h"

#include "conversions/Conversions.h"
#include "desktop/FixedSize.h"
#include "desktop/Keys.h"
#include "desktop/Placement.h"
#include "engine/Morvane.h"
#include "runtime/Accessibility.h"
#include "runtime/Captions.h"
#include "runtime/Composer.h"
#include "runtime/Controls.h"
#include "runtime/Fonts.h"
#include "runtime/Services.h"
#include "runtime/Text.h"
#include "runtime/Twips.h"
#include "windows/FormBrowser.h"
#include "windows/FormVersion.h"
#include "windows/Layout.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "resources/calculator.xpm"
#include "resources/up_arrow.xpm"

namespace zirazez {

namespace {

using namespace layout;

// The window's faces beside its own (Default).
constexpr Font Keys{11.25};
constexpr Font Bold12{12, FontWeight::Bold};
constexpr Font Frame8{8.25};
constexpr Font Memory{9.75};

// The window's own font, used by the formula box and the memory label.
constexpr double WindowFontPoints = 9;

// The labels' own grounds.
constexpr QRgb LightCyan = qRgb(216, 254, 254);
constexpr QRgb White = qRgb(255, 255, 255);

// The client area, below the menu bar.
constexpr int ClientWidthTwips = 4215;
constexpr int ClientHeightTwips = 4950;
constexpr QSize ArrowSize{29, 22};

constexpr QStringView InputError = u"Input Error ";
// What a screen reader says before the memory's value.
constexpr QStringView MemoryNotice = u"メモリー";

// The formula box: a multi-line text box in which Tab moves the focus on. Enter and
// Shift+Enter run "＝" through the window's default button before the box sees them; of the
// Enter keys that do reach it, only Ctrl+Enter starts a new line, and none inserts the
// separate line-separator character that the text box would otherwise put in for some of
// them, which looks like a line break but is not one.
//
// It takes direct input, as a numeric box does: no input method composes text in it, so the
// keys typed arrive as the characters on their caps whatever mode the input method is in (a
// Japanese one in its hiragana mode would turn `1+2` into the full-width `１＋２`, which the
// formula does not accept and which looks almost the same), and an access key typed with
// the input method on acts at once. Pasted text still goes in as it was copied. Dead keys and
// Compose sequences still compose, as in every text box of the desktop (runtime/Composer.h):
// a German `^` and Space give `^`.
//
// The keypad's decimal key types the formula's decimal point, ".", whatever the layout gives
// for it, as desktop calculators take it: a German keypad, and many others, give "," (the
// keysym KP_Separator), which the formula does not accept. A "," typed on the main keyboard
// or pasted stays as it is, and is an error.
class FormulaBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Input methods ask the focused control whether it takes their text before they handle a
    // key; Qt's own text box says yes whenever it is editable.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImEnabled)
            return false;
        return QPlainTextEdit::inputMethodQuery(query);
    }

protected:
    // Text that an input method sends all the same is not taken.
    void inputMethodEvent(QInputMethodEvent* event) override { event->ignore(); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (isKeypadDecimal(*event)) {
            // Typed as the main keyboard's "." is, through the box's own handling.
            QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(),
                            event->nativeScanCode(), event->nativeVirtualKey(),
                            event->nativeModifiers(), QStringLiteral("."), event->isAutoRepeat());
            QPlainTextEdit::keyPressEvent(&point);
            event->setAccepted(point.isAccepted());
            return;
        }
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
            insertPlainText(QStringLiteral("\n"));
    }

private:
    // The keypad's decimal key (as the desktop names it), typed without Ctrl, Alt or Meta,
    // which make it a command.
    static bool isKeypadDecimal(const QKeyEvent& event)
    {
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        return desktop::isKeypadDecimal(event);
    }
};

// The window's labels: the caption right-aligned inside a border, a few pixels clear of it on
// either side, so that neither a minus sign at the left nor the last digit at the right reads
// as part of the frame. A trailing space is laid out as a character like any other, so that
// "Input Error " ends one space before the margin.
class CaptionLabel : public QLabel
{
public:
    explicit CaptionLabel(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }

    // The pixels kept clear inside the border, left and right; the caption is drawn in the
    // rest.
    static constexpr int InnerMargin = 3;
    QRect captionRect() const { return contentsRect().adjusted(InnerMargin, 0, -InnerMargin, 0); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        style()->drawItemText(&painter, captionRect(),
                              QStyle::visualAlignment(layoutDirection(), alignment()) |
                                  Qt::TextIncludeTrailingSpaces,
                              palette(), isEnabled(), text(), foregroundRole());
    }
};

// Removes the last character as the user sees it: a surrogate pair is one character, as is
// a line break, which the text box keeps as a single "\n".
QString withoutLastCharacter(const QString& text)
{
    qsizetype cut = 1;
    if (text.size() >= 2 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate())
        cut = 2;
    return text.first(text.size() - cut);
}

QWidget* makeTextBox(runtime::Form& window, QWidget& parent, const Control&)
{
    // Starts empty, as the Load leaves it, rather than with a text laid out only to be
    // removed again.
    // A new text box lays its empty document out at once, in the application's font, before
    // it takes the window's. Made while the application's font is the window's, it loads the
    // one face it shows, and the start is spared loading another face and looking up that
    // face's fallbacks, which would take more time than painting the whole window.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(parent.font());
    auto* box = new FormulaBox(&parent);
    QApplication::setFont(applicationFont);
    box->setTabChangesFocus(true);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    runtime::composeKeysIn(window, *box);
    // A formula has no words to keep together; breaking a long line anywhere also spares the
    // layout a search for break points along a line of 100,000 digits.
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    return box;
}

QWidget* makeBoxedLabel(runtime::Form&, QWidget& parent, const Control& row)
{
    auto* label = new CaptionLabel(&parent);
    // A screen reader reads the value the label shows, under the name of its tool tip.
    runtime::exposeCaptionAsText(*label);
    runtime::setLabelCaption(*label, row.caption.toString());
    return label;
}

QWidget* makePicture(runtime::Form&, QWidget& parent, const Control& row)
{
    QPushButton* button = runtime::makePushButton(parent, row);
    button->setIcon(QIcon(QPixmap(up_arrow_xpm)));
    button->setIconSize(ArrowSize);
    return button;
}

// The calculator's own kinds of control, beside the common ones: the formula box, the boxed
// labels of the result and the memory, and the button with the up arrow.
constexpr Kind TextBox = &makeTextBox;
constexpr Kind BoxedLabel = &makeBoxedLabel;
constexpr Kind Picture = &makePicture;

// The commands of CmdMemory(0) to CmdMemory(3), by the index their Click receives.
enum class MemoryCommand { MC = 0, MR = 1, MS = 2, MPlus = 3 /* M＋ */ };

} // namespace

FormMain::FormMain(runtime::Forms& forms) : Form(forms)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    desktop::giveFixedFrame(*this);
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QPixmap(calculator_xpm)));
    // The window manager's frame is asked for while the window is made, and is known by the
    // time the window is shown and centred.
    desktop::askForFrame(*this);
    setFont(runtime::gothicFont(WindowFontPoints));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window's size follows the fixed client area and the menu bar; the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    auto* client = new QWidget(this);
    runtime::fixClientSize(*client, ClientWidthTwips, ClientHeightTwips);
    layout->addWidget(client);

    buildControls(*client);
    buildMenus(*menuBar);
    m_txtInput->setFocus();
}

FormMain::~FormMain() = default;

void FormMain::buildControls(QWidget& client)
{
    constexpr QStringView InFrame = u"FrameMemory";
    using F = FormMain;

    // clang-format off
    static constexpr Control Layout[] = {
        // name          index    kind           parent    {left,  top, width, height} caption        font     tab stop    ground     tool tip                   command
        {u"TxtInput",    NoIndex, TextBox,       InWindow, { 120,    0, 3975,  735}, {},              Default, 0,  Stop,   System,    u"数式を入力します",       None},
        {u"LblOutput",   NoIndex, BoxedLabel,    InWindow, { 120,  840, 3015,  375}, u"Label OutPut", Bold12,  2,  NoStop, LightCyan, u"計算結果を表示します",   None},
        {u"CmdUp",       NoIndex, Picture,       InWindow, {3240,  840,  855,  375}, {},              Default, 30, NoStop, System,    u"計算結果をコピーします", click<&F::CmdUp_Click>},
        {u"CmdBS",       NoIndex, Button,        InWindow, { 120, 1320,  615,  375}, u"BS",           Keys,    23, NoStop, System,    u"バックスペース",         click<&F::CmdBS_Click>},
        {u"CmdString",   17,      Button,        InWindow, { 840, 1320,  615,  375}, u"(",            Keys,    20, NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   18,      Button,        InWindow, {1560, 1320,  615,  375}, u")",            Keys,    21, NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   16,      Button,        InWindow, {2400, 1320,  735,  375}, u"^",            Bold12,  19, NoStop, System,    u"べき乗",                 click<&F::CmdString_Click>},
        {u"CmdClear",    NoIndex, CancelButton,  InWindow, {3240, 1320,  855,  855}, u"C",            Bold12,  22, NoStop, System,    {},                        click<&F::CmdClear_Click>},
        {u"CmdString",   7,       Button,        InWindow, { 120, 1800,  615,  375}, u"7",            Keys,    10, NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   8,       Button,        InWindow, { 840, 1800,  615,  375}, u"8",            Keys,    11, NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   9,       Button,        InWindow, {1560, 1800,  615,  375}, u"9",            Keys,    12, NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   12,      Button,        InWindow, {2400, 1800,  735,  375}, u"+",            Bold12,  15, NoStop, System,    u"加算",                   click<&F::CmdString_Click>},
        {u"CmdString",   4,       Button,        InWindow, { 120, 2280,  615,  375}, u"4",            Keys,    7,  NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   5,       Button,        InWindow, { 840, 2280,  615,  375}, u"5",            Keys,    8,  NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   6,       Button,        InWindow, {1560, 2280,  615,  375}, u"6",            Keys,    9,  NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   13,      Button,        InWindow, {2400, 2280,  735,  375}, u"-",            Bold12,  16, NoStop, System,    u"減算",                   click<&F::CmdString_Click>},
        {u"CmdExec",     NoIndex, DefaultButton, InWindow, {3240, 2280,  855, 1335}, u"＝",           Bold12,  1,  NoStop, System,    {},                        click<&F::CmdExec_Click>},
        {u"CmdString",   1,       Button,        InWindow, { 120, 2760,  615,  375}, u"1",            Keys,    4,  NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   2,       Button,        InWindow, { 840, 2760,  615,  375}, u"2",            Keys,    5,  NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   3,       Button,        InWindow, {1560, 2760,  615,  375}, u"3",            Keys,    6,  NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   14,      Button,        InWindow, {2400, 2760,  735,  375}, u"*",            Bold12,  17, NoStop, System,    u"乗算",                   click<&F::CmdString_Click>},
        {u"CmdString",   0,       Button,        InWindow, { 120, 3240,  615,  375}, u"0",            Keys,    3,  NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   10,      Button,        InWindow, { 840, 3240,  615,  375}, u"00",           Keys,    13, NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   11,      Button,        InWindow, {1560, 3240,  615,  375}, u".",            Keys,    14, NoStop, System,    {},                        click<&F::CmdString_Click>},
        {u"CmdString",   15,      Button,        InWindow, {2400, 3240,  735,  375}, u"/",            Bold12,  18, NoStop, System,    u"除算",                   click<&F::CmdString_Click>},
        {u"FrameMemory", NoIndex, Frame,         InWindow, { 120, 3720, 3975, 1095}, u"メモリー機能", Frame8,  24, NoStop, System,    {},                        None},
        {u"LblMemory",   NoIndex, BoxedLabel,    InFrame,  { 120,  240, 3735,  255}, u"memory",       Default, 25, NoStop, White,     u"メモリー 内容",          None},
        {u"CmdMemory",   0,       Button,        InFrame,  { 120,  600,  855,  375}, u"MC(&L)",       Memory,  26, Stop,   System,    u"メモリ- 消去",           click<&F::CmdMemory_Click>},
        {u"CmdMemory",   1,       Button,        InFrame,  {1080,  600,  855,  375}, u"MR(&R)",       Memory,  27, Stop,   System,    u"メモリー 呼出",          click<&F::CmdMemory_Click>},
        {u"CmdMemory",   2,       Button,        InFrame,  {2040,  600,  855,  375}, u"MS(&M)",       Memory,  28, Stop,   System,    u"メモリー 保存",          click<&F::CmdMemory_Click>},
        {u"CmdMemory",   3,       Button,        InFrame,  {3000,  600,  855,  375}, u"M＋(&P)",      Memory,  29, Stop,   System,    u"メモリー 加算",          click<&F::CmdMemory_Click>},
    };
    // clang-format on

    runtime::buildControls(*this, client, Layout);
    static_assert(runtime::elementCount(Layout, u"CmdString") == CmdStringCount);
    static_assert(runtime::elementCount(Layout, u"CmdMemory") == CmdMemoryCount);

    // What the commands read and write.
    using runtime::built;
    m_txtInput = &built<QPlainTextEdit>(client, QStringLiteral("TxtInput"));
    m_lblOutput = &built<QLabel>(client, QStringLiteral("LblOutput"));
    m_lblMemory = &built<QLabel>(client, QStringLiteral("LblMemory"));
    for (int i = 0; i < CmdStringCount; ++i)
        m_cmdString.at(i) = &built<QPushButton>(client, QStringLiteral("CmdString%1").arg(i));
    // A screen reader names the memory keys' access keys as they get the focus.
    for (int i = 0; i < CmdMemoryCount; ++i)
        runtime::exposeAccessKey(built<QPushButton>(client, QStringLiteral("CmdMemory%1").arg(i)));
    m_resultFont = m_lblOutput->font();
}

void FormMain::buildMenus(QMenuBar& menuBar)
{
    const auto menu = [&menuBar](const char* name, const QString& caption) {
        QMenu* menu = menuBar.addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (FormMain::*click)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, click);
    };
    const auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    QMenu* edit = menu("MnuEdit", QStringLiteral("編集(&E)"));
    item(edit, "MnuCopy", QStringLiteral("コピー(&C)"), &FormMain::MnuCopy_Click);
    item(edit, "MnuPaste", QStringLiteral("貼り付け(&P)"), &FormMain::MnuPaste_Click);
    separator(edit, "MnuSeparate1");
    item(edit, "MnuClose", QStringLiteral("閉じる(&X)"), &FormMain::MnuClose_Click);

    QMenu* help = menu("MnuHelp", QStringLiteral("ヘルプ(&H)"));
    item(help, "MnuReadme", QStringLiteral("お読みください(&S)"), &FormMain::MnuReadme_Click);
    separator(help, "MnuSeparate2");
    item(help, "MnuVersion", QStringLiteral("バージョン情報(&A)"), &FormMain::MnuVersion_Click);
}

void FormMain::showEvent(QShowEvent* event)
{
    // The outer frame is centred on the screen the first time the window is shown, again
    // once the window manager has framed it; afterwards it stays where the user puts it. The
    // captions' fonts are loaded while the window manager frames it.
    if (!m_centred && !event->spontaneous()) {
        m_centred = true;
        desktop::centreOnScreen(desktopState());
        runtime::loadCaptionFonts(*this);
    }
    Form::showEvent(event);
}

QString FormMain::formula() const
{
    // The document separates its lines with paragraph separators; the formula has "\n".
    // Every other character, a no-break space included, stays as it was typed.
    QString text = m_txtInput->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void FormMain::setFormula(const QString& text)
{
    // Setting the text the box already holds would only lay it out again.
    if (text != formula())
        m_txtInput->setPlainText(text);
    m_txtInput->moveCursor(QTextCursor::End);
}

void FormMain::appendToFormula(const QString& text)
{
    // Inserted at the end of the document, so a long formula is neither read out nor laid
    // out again; the text goes in as setFormula would put it there.
    QTextCursor end(m_txtInput->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    m_txtInput->moveCursor(QTextCursor::End);
}

void FormMain::setResult(const QString& text)
{
    runtime::setLabelCaption(*m_lblOutput, text);
    fitResult(text);
    // Each new result is spoken exactly as shown, since it appears without the focus moving
    // there; the label itself reads it as its text under the name of its tool tip.
    services().announce(*m_lblOutput, text);
}

void FormMain::setMemoryCaption(const QString& text)
{
    runtime::setLabelCaption(*m_lblMemory, text);
    // The memory is spoken after the word that names it, so that it is not taken for a result.
    QString notice = MemoryNotice.toString();
    if (!text.isEmpty())
        notice += u' ' + text;
    services().announce(*m_lblMemory, notice);
}

void FormMain::fitResult(const QString& text)
{
    // Every character of a result is shown: one wider than the label, such as a negative
    // number with fifteen digits and an exponent, is drawn in a smaller size of the label's
    // font rather than cut off at the left, where its sign is.
    // The room inside the border and the label's inner margins.
    const int room = static_cast<const CaptionLabel*>(m_lblOutput)->captionRect().width();
    const double emPixels = m_resultFont.pointSizeF() * m_lblOutput->logicalDpiX() / 72.0;
    // No character is wider than an em, so a short text fits without measuring it, and the
    // font need not be loaded while the window is still being made.
    QFont font = m_resultFont;
    if (text.size() * emPixels > room) {
        const auto width = [&font, &text] { return QFontMetrics(font).horizontalAdvance(text); };
        if (const int wide = width(); wide > room)
            font.setPointSizeF(font.pointSizeF() * room / wide);
        while (width() > room && font.pointSizeF() > 1)
            font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    if (m_lblOutput->font() != font)
        m_lblOutput->setFont(font);
}

void FormMain::load()
{
    setWindowTitle(services().programInfo().productName);
    setFormula({});
    setResult(QStringLiteral("0"));
    setMemoryCaption({});
}

void FormMain::unload()
{
    forms().unload<FormBrowser>();
}

void FormMain::CmdString_Click(int index)
{
    appendToFormula(m_cmdString.at(index)->text());
    m_txtInput->setFocus();
}

void FormMain::CmdBS_Click()
{
    const QString text = formula();
    if (text.isEmpty())
        return;
    setFormula(withoutLastCharacter(text));
    m_txtInput->setFocus();
}

void FormMain::CmdClear_Click()
{
    setFormula({});
    setResult(QStringLiteral("0"));
    m_txtInput->setFocus();
}

void FormMain::CmdExec_Click()
{
    Engine = std::make_unique<Morvane>();
    const QString text = formula();
    if (Engine->Execute(runtime::utf16View(text))) {
        setResult(runtime::fromUtf16(TextFromNumber(Engine->Answer())));
    } else {
        services().beep(*this);
        setResult(InputError.toString());
    }
    Engine.reset();
    m_txtInput->setFocus();
}

void FormMain::CmdUp_Click()
{
    setFormula(runtime::labelCaption(*m_lblOutput));
    m_txtInput->setFocus();
}

void FormMain::CmdMemory_Click(int index)
{
    switch (static_cast<MemoryCommand>(index)) {
    case MemoryCommand::MC:
        MemoryValue = 0;
        setMemoryCaption({});
        break;
    case MemoryCommand::MR: {
        // The memory as the label shows it.
        const QString memory = runtime::labelCaption(*m_lblMemory);
        if (!memory.isEmpty())
            setFormula(memory);
        break;
    }
    case MemoryCommand::MS: {
        const QString result = runtime::labelCaption(*m_lblOutput);
        if (result.isEmpty())
            break;
        // A result beyond the range of a double, as "1.79769313486232E+308" is once read
        // back, stores nothing: the memory keeps its value and its label.
        if (const std::optional<double> value = NumberFromText(runtime::utf16View(result))) {
            MemoryValue = *value;
            setMemoryCaption(runtime::fromUtf16(TextFromNumber(MemoryValue)));
        }
        break;
    }
    case MemoryCommand::MPlus: {
        // Memory plus result, evaluated as a formula.
        const QString result = runtime::labelCaption(*m_lblOutput);
        if (result.isEmpty())
            break;
        setFormula(runtime::fromUtf16(SignedTextFromNumber(MemoryValue)) + u'+' + result);
        CmdExec_Click();
        break;
    }
    }
    m_txtInput->setFocus();
}

void FormMain::MnuCopy_Click()
{
    // Whatever the clipboard held goes, in every format: only the result text stays. Qt's
    // setText alone already replaces every format; the clearing is Copy's first step all the same.
    services().clearClipboard();
    services().setClipboardText(runtime::labelCaption(*m_lblOutput));
}

void FormMain::MnuPaste_Click()
{
    // At the end, whatever the caret or selection, and exactly as copied: line breaks and
    // tabs included. A clipboard without text leaves the formula and its caret alone.
    const QString text = services().clipboardText();
    if (text.isEmpty())
        return;
    appendToFormula(text);
}

void FormMain::MnuClose_Click()
{
    forms().unload(*this);
}

void FormMain::MnuReadme_Click()
{
    forms().show<FormBrowser>();
}

void FormMain::MnuVersion_Click()
{
    // The About window's Load disables this window and the Readme window until it closes.
    forms().show<FormVersion>();
}

} // namespace zirazez
