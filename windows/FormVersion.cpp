// SPDX-License-Identifier: MIT
#include "windows/FormVersion.h"

#include "conversions/Conversions.h"
#include "desktop/FixedSize.h"
#include "desktop/InCharge.h"
#include "desktop/Placement.h"
#include "desktop/Transient.h"
#include "runtime/Accessibility.h"
#include "runtime/Captions.h"
#include "runtime/Controls.h"
#include "runtime/Fonts.h"
#include "runtime/Services.h"
#include "runtime/Text.h"
#include "runtime/Twips.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"
#include "windows/Layout.h"

#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>

#include <cmath>

namespace zirazez {

namespace {

using namespace layout;

// The window's faces beside its own (Default): the labels' and the button's, and the product
// name's.
constexpr Font Text{9};
constexpr Font Name{18, FontWeight::Bold};

constexpr int ClientWidth = 5175;
constexpr int ClientHeight = 3015;
// How far the grey shadow stands to the right of and below the product name.
constexpr int ShadowOffset = 45;

const QString CopyrightNotice = QStringLiteral("Copyright (C) 2026 The Zirazez authors");
const QString CommentBullet = QStringLiteral("・ ");
const QString CommentFreeSoftware = QStringLiteral("はフリーソフト(無料)です。");
const QString CommentEnvironment = QStringLiteral("・ C++20 と Qt 6 で開発しました。");
const QString CommentRedistribution =
    QStringLiteral("・ 『個人的』な転載，再配布は自由に行えます。");

// The design's colours of the product name and its shadow.
const QColor NameColour(0, 0, 128);
const QColor ShadowColour(150, 150, 150);
// The contrast that a name of another colour is given against the window: a little above the
// 4.5 of normal text (although the name is large, so that it reads as easily as the navy on
// grey), as the frame shades the window's colour slightly where the name stands.
constexpr double NameContrast = 5.0;

void setTextColour(QLabel& label, const QColor& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// The relative luminance of a colour on the sRGB screen, 0 for black to 1 for white.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double contrast(const QColor& one, const QColor& other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return {channel(from.red(), to.red()), channel(from.green(), to.green()),
            channel(from.blue(), to.blue())};
}

// The design's dark blue where it stands out from the background; otherwise the same blue
// mixed with white, or failing that with black, just far enough to stand out.
QColor nameColourOn(const QColor& background)
{
    if (contrast(NameColour, background) >= NameContrast)
        return NameColour;
    for (const QColor& towards : {QColor(Qt::white), QColor(Qt::black)}) {
        for (int step = 1; step <= 20; ++step) {
            const QColor colour = mixed(NameColour, towards, step / 20.0);
            if (contrast(colour, background) >= NameContrast)
                return colour;
        }
    }
    return contrast(Qt::white, background) > contrast(Qt::black, background) ? QColor(Qt::white)
                                                                             : QColor(Qt::black);
}

// The etched rule's two lines, in the desktop's button-shadow and highlight colours.
QFrame* makeLine(QWidget& parent, QPalette::ColorRole colour)
{
    auto* line = new QFrame(&parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setBackgroundRole(colour);
    line->setAutoFillBackground(true);
    return line;
}

QWidget* makeShadowLine(runtime::Form&, QWidget& parent, const Control&)
{
    return makeLine(parent, QPalette::Dark);
}

QWidget* makeHighlightLine(runtime::Form&, QWidget& parent, const Control&)
{
    return makeLine(parent, QPalette::Light);
}

// A button that shows only a picture, and that Tab passes by.
QWidget* makeIconButton(runtime::Form&, QWidget& parent, const Control& row)
{
    QPushButton* button = runtime::makePushButton(parent, row);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setIconSize(QSize(32, 32));
    return button;
}

// The About window's own kinds of control, beside the common ones.
constexpr Kind ShadowLine = &makeShadowLine;
constexpr Kind HighlightLine = &makeHighlightLine;
constexpr Kind IconButton = &makeIconButton;

} // namespace

FormVersion::FormVersion(runtime::Forms& forms) : Form(forms)
{
    setObjectName(QStringLiteral("FormVersion"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // A dialog with a fixed border, the system menu and the close box, and no minimise or
    // maximise. Being a dialog lets the window manager keep it above the calculator.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    desktop::giveFixedFrame(*this);
    runtime::exposeAsDialog(*this);
    runtime::fixClientSize(*this, ClientWidth, ClientHeight);
    buildControls();

    // It shows only a picture; a screen reader says what pressing it does.
    m_cmdIcon->setAccessibleName(QStringLiteral("閉じる"));
    m_cmdIcon->setAccessibleDescription(QStringLiteral("OK と同じく、このウィンドウを閉じます"));
    colourProductName();
}

void FormVersion::buildControls()
{
    constexpr QStringView InFrame = u"Frame";
    using F = FormVersion;

    // The product name's shadow comes before the name, which lies in front of it; as the two
    // overlap, neither has a ground of its own.
    // clang-format off
    static constexpr Control Layout[] = {
        // name             index    kind           parent    {left,  top, width, height} caption               font     tab stop   ground  tool tip command
        {u"CmdOK",          NoIndex, DefaultButton, InWindow, {3720, 2520, 1215,  375}, u"OK",                  Text,    0, Stop,   System, {}, click<&F::CmdOK_Click>},
        {u"Frame",          NoIndex, Frame,         InWindow, { 120,  120, 4935, 2295}, {},                     Default, 0, NoStop, System, {}, None},
        {u"CmdIcon",        NoIndex, IconButton,    InFrame,  { 240,  240,  735,  735}, {},                     Default, 0, NoStop, System, {}, click<&F::CmdIcon_Click>},
        {u"LblProductName", 1,       Label,         InFrame,  {1080,  240, 3615,  375}, u"ProductName",         Name,    0, NoStop, System, {}, None},
        {u"LblProductName", 0,       Label,         InFrame,  {1080,  240, 3495,  375}, u"ProductName",         Name,    0, NoStop, System, {}, None},
        {u"LblVersion",     NoIndex, Label,         InFrame,  {1080,  720, 3615,  255}, u"version information", Text,    0, NoStop, System, {}, None},
        {u"LblCopyright",   NoIndex, Label,         InFrame,  { 240, 1200, 4455,  255}, u"Copyright",           Text,    0, NoStop, System, {}, None},
        {u"LblComments",    NoIndex, Label,         InFrame,  { 240, 1560, 4455,  615}, u"Comments",            Text,    0, NoStop, System, {}, None},
        {u"Line",           0,       ShadowLine,    InFrame,  { 120, 1080, 4680,   15}, {},                     Default, 0, NoStop, System, {}, None},
        {u"Line",           1,       HighlightLine, InFrame,  { 120, 1095, 4680,   15}, {},                     Default, 0, NoStop, System, {}, None},
    };
    // clang-format on

    runtime::buildControls(*this, *this, Layout);

    // What the commands and the Load work on.
    using runtime::built;
    m_cmdOK = &built<QPushButton>(*this, QStringLiteral("CmdOK"));
    m_frame = &built<QGroupBox>(*this, QStringLiteral("Frame"));
    m_cmdIcon = &built<QPushButton>(*this, QStringLiteral("CmdIcon"));
    static_assert(runtime::elementCount(Layout, u"LblProductName") ==
                  std::tuple_size_v<decltype(m_lblProductName)>);
    for (std::size_t i = 0; i < m_lblProductName.size(); ++i)
        m_lblProductName.at(i) = &built<QLabel>(*this, QStringLiteral("LblProductName%1").arg(i));
    m_lblVersion = &built<QLabel>(*this, QStringLiteral("LblVersion"));
    m_lblCopyright = &built<QLabel>(*this, QStringLiteral("LblCopyright"));
    m_lblComments = &built<QLabel>(*this, QStringLiteral("LblComments"));
    static_assert(runtime::elementCount(Layout, u"Line") == std::tuple_size_v<decltype(m_line)>);
    for (std::size_t i = 0; i < m_line.size(); ++i)
        m_line.at(i) = &built<QFrame>(*this, QStringLiteral("Line%1").arg(i));
}

void FormVersion::colourProductName()
{
    // The name is drawn on the frame, which shows the window's colour. (The frame takes its
    // palette from the window only after the window has been told of a change.)
    const QColor background = palette().color(QPalette::Window);
    const QColor name = nameColourOn(background);
    setTextColour(*m_lblProductName[0], name);
    // A shadow of the name's own lightness would blur it: where the name takes another colour,
    // the shadow goes to the far side of the window's colour, black behind a name lighter than
    // the window and white behind a darker one.
    QColor shadow = ShadowColour;
    if (name != NameColour)
        shadow = luminance(name) > luminance(background) ? QColor(Qt::black) : QColor(Qt::white);
    setTextColour(*m_lblProductName[1], shadow);
}

void FormVersion::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_frame != nullptr)
        colourProductName();
}

void FormVersion::showEvent(QShowEvent* event)
{
    // Centred on the calculator when it is first shown; afterwards where the user puts it.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        if (const FormMain* main = forms().find<FormMain>())
            desktop::centreOnWindow(desktopState(), *main);
    }
    Form::showEvent(event);
}

void FormVersion::load()
{
    FormMain& main = forms().get<FormMain>();
    desktop::setTransientFor(*this, main);
    desktop::exposeModalOnWayland(*this);
    // The calculator is disabled first, so that nothing reaches it while the rest of the Load
    // runs, whatever that does. The About window disables the Readme window as well. Reaching
    // it loads it, hidden, when it is not loaded yet: its Load runs here, guide included, and
    // the Readme command later only shows it.
    main.setEnabled(false);
    FormBrowser& browser = forms().get<FormBrowser>();
    browser.setEnabled(false);
    // In charge of both while open, as a modal dialog is: it keeps the keyboard and stays above.
    desktop::keepInCharge(desktopState(), {&main, &browser});

    const QIcon icon = main.windowIcon();
    setWindowIcon(icon);
    m_cmdIcon->setIcon(icon);

    const runtime::ProgramInfo& info = services().programInfo();
    const QString name = info.productName.isEmpty() ? info.title : info.productName;
    runtime::setLabelCaption(*m_lblProductName[0], name);
    runtime::setLabelCaption(*m_lblProductName[1], name);

    // From label 0 each time, so that loading again does not move the shadow further.
    const QPoint front = runtime::positionTwips(*m_lblProductName[0]);
    runtime::moveTwips(*m_lblProductName[1], front.x() + ShadowOffset, front.y() + ShadowOffset);

    const QString version =
        QStringLiteral("version ") + runtime::fromUtf16(PaddedDigits(info.versionMajor, 1)) +
        QLatin1Char('.') + runtime::fromUtf16(PaddedDigits(info.versionMinor, 2)) +
        QLatin1Char('.') + runtime::fromUtf16(PaddedDigits(info.versionRevision, 4));
    runtime::setLabelCaption(*m_lblVersion, version);
    // As the window opens a screen reader reads the labels of the dialog that name no control,
    // but leaves out those of a word or two, as the product name and the version line are:
    // the version line is named with the product, to be read once as a whole.
    m_lblVersion->setAccessibleName(name + u' ' + version);
    runtime::setLabelCaption(*m_lblCopyright, CopyrightNotice);

    const QChar carriageReturn(u'\r');
    runtime::setLabelCaption(
        *m_lblComments, CommentBullet + info.productName + CommentFreeSoftware + carriageReturn +
                            CommentEnvironment + carriageReturn + CommentRedistribution);

    m_cmdOK->setFocus();
}

void FormVersion::unload()
{
    if (FormMain* main = forms().find<FormMain>())
        main->setEnabled(true);
    if (FormBrowser* browser = forms().find<FormBrowser>())
        browser->setEnabled(true);
}

void FormVersion::CmdOK_Click()
{
    forms().unload(*this);
}

void FormVersion::CmdIcon_Click()
{
    CmdOK_Click();
}

} // namespace zirazez
