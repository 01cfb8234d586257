// SPDX-License-Identifier: MIT
#include "windows/FormVersion.h"

#include "conversions/Conversions.h"
#include "runtime/Layout.h"
#include "runtime/Services.h"
#include "runtime/Text.h"
#include "windows/FormBrowser.h"
#include "windows/FormMain.h"

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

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

void makeProductNameLabel(QLabel& label, const QColor& colour)
{
    label.setFont(runtime::gothicFont(18, FontWeight::Bold));
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
    // The name and its shadow overlap: neither may paint a background over the other.
    label.setAutoFillBackground(false);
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
    // A fixed border with the system menu and the close box, and no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedClientSizeTwips(ClientWidth, ClientHeight);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("CmdOK"));
    m_cmdOK->setFont(runtime::gothicFont(9));
    m_cmdOK->setAutoDefault(false);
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
    runtime::placeTwips(*m_cmdIcon, {240, 240, 735, 735});

    // The shadow first, so that the name, made later, lies in front of it.
    m_lblProductName[1] = makeLabel(m_frame, "LblProductName1", {1080, 240, 3615, 375},
                                    QStringLiteral("ProductName"));
    m_lblProductName[0] = makeLabel(m_frame, "LblProductName0", {1080, 240, 3495, 375},
                                    QStringLiteral("ProductName"));
    makeProductNameLabel(*m_lblProductName[0], QColor(0, 0, 128));
    makeProductNameLabel(*m_lblProductName[1], QColor(150, 150, 150));
    m_lblProductName[0]->raise();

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

void FormVersion::load()
{
    FormMain& main = forms().get<FormMain>();
    main.setEnabled(false);
    forms().get<FormBrowser>().setEnabled(false);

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

    runtime::centreOn(*this, main);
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
