// SPDX-License-Identifier: MIT
#include "windows/FormVersion.h"

#include "conversions/Conversions.h"
#include "runtime/Captions.h"
#include "runtime/Desktop.h"
#include "runtime/Fonts.h"
#include "runtime/InCharge.h"
#include "runtime/Placement.h"
#include "runtime/Services.h"
#include "runtime/Text.h"
#include "runtime/Twips.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"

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

using runtime::FontWeight;
using runtime::Twips;

namespace {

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

QLabel* makeLabel(QWidget* parent, const char* name, const Twips& place, const QString& caption)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(runtime::gothicFont(9));
    runtime::placeTwips(*label, place);
    runtime::setLabelCaption(*label, caption);
    return label;
}

// The design's colours of the product name and its shadow.
const QColor NameColour(0, 0, 128);
const QColor ShadowColour(150, 150, 150);
// The contrast that a name of another colour is given against the window: a little above the
// 4.5 of normal text (although the name is large, so that it reads as easily as the navy on
// grey), as the frame shades the window's colour slightly where the name stands.
constexpr double NameContrast = 5.0;

void makeProductNameLabel(QLabel& label)
{
    label.setFont(runtime::gothicFont(18, FontWeight::Bold));
    // The name and its shadow overlap: neither may paint a background over the other.
    label.setAutoFillBackground(false);
}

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

QFrame* makeLine(QWidget* parent, int index, const Twips& place, QPalette::ColorRole colour)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line%1").arg(index));
    line->setFrameShape(QFrame::NoFrame);
    line->setBackgroundRole(colour);
    line->setAutoFillBackground(true);
    runtime::placeTwips(*line, place);
    return line;
}

} // namespace

FormVersion::FormVersion(runtime::Forms& forms) : Form(forms)
{
    setObjectName(QStringLiteral("FormVersion"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // A dialog with a fixed border, the system menu and the close box, and no minimise or
    // maximise. Being a dialog lets the window manager keep it above the calculator.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    runtime::exposeAsDialog(*this);
    setFixedClientSizeTwips(ClientWidth, ClientHeight);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("CmdOK"));
    m_cmdOK->setFont(runtime::gothicFont(9));
    // Drawn as the default button; Return reaches it through the window's default button.
    m_cmdOK->setAutoDefault(false);
    m_cmdOK->setDefault(true);
    runtime::placeTwips(*m_cmdOK, {3720, 2520, 1215, 375});
    setDefaultButton(m_cmdOK);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFocusPolicy(Qt::NoFocus);
    runtime::placeTwips(*m_frame, {120, 120, 4935, 2295});

    m_cmdIcon = new QPushButton(m_frame);
    m_cmdIcon->setObjectName(QStringLiteral("CmdIcon"));
    m_cmdIcon->setFocusPolicy(Qt::NoFocus);
    m_cmdIcon->setAutoDefault(false);
    m_cmdIcon->setIconSize(QSize(32, 32));
    // It shows only a picture; a screen reader says what pressing it does.
    m_cmdIcon->setAccessibleName(QStringLiteral("閉じる"));
    m_cmdIcon->setAccessibleDescription(QStringLiteral("OK と同じく、このウィンドウを閉じます"));
    runtime::placeTwips(*m_cmdIcon, {240, 240, 735, 735});

    // The shadow first, so that the name, made later, lies in front of it.
    m_lblProductName[1] = makeLabel(m_frame, "LblProductName1", {1080, 240, 3615, 375},
                                    QStringLiteral("ProductName"));
    m_lblProductName[0] = makeLabel(m_frame, "LblProductName0", {1080, 240, 3495, 375},
                                    QStringLiteral("ProductName"));
    makeProductNameLabel(*m_lblProductName[0]);
    makeProductNameLabel(*m_lblProductName[1]);
    m_lblProductName[0]->raise();
    colourProductName();

    m_lblVersion = makeLabel(m_frame, "LblVersion", {1080, 720, 3615, 255},
                             QStringLiteral("version information"));
    m_lblCopyright =
        makeLabel(m_frame, "LblCopyright", {240, 1200, 4455, 255}, QStringLiteral("Copyright"));
    m_lblComments =
        makeLabel(m_frame, "LblComments", {240, 1560, 4455, 615}, QStringLiteral("Comments"));

    m_line[0] = makeLine(m_frame, 0, {120, 1080, 4680, 15}, QPalette::Dark);
    m_line[1] = makeLine(m_frame, 1, {120, 1095, 4680, 15}, QPalette::Light);

    connect(m_cmdOK, &QPushButton::clicked, this, &FormVersion::CmdOK_Click);
    connect(m_cmdIcon, &QPushButton::clicked, this, &FormVersion::CmdIcon_Click);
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
            runtime::centreOnWindow(*this, *main);
    }
    Form::showEvent(event);
}

void FormVersion::load()
{
    FormMain& main = forms().get<FormMain>();
    runtime::setTransientFor(*this, main);
    FormBrowser& browser = forms().get<FormBrowser>();
    // In charge of both while open, as a modal dialog is: it keeps the keyboard and stays above.
    runtime::keepInCharge(*this, {&main, &browser});
    main.setEnabled(false);
    browser.setEnabled(false);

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

    runtime::setLabelCaption(
        *m_lblVersion,
        QStringLiteral("version ") + runtime::fromUtf16(PaddedDigits(info.versionMajor, 1)) +
            QLatin1Char('.') + runtime::fromUtf16(PaddedDigits(info.versionMinor, 2)) +
            QLatin1Char('.') + runtime::fromUtf16(PaddedDigits(info.versionRevision, 4)));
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
