// SPDX-License-Identifier: MIT
#include "windows/FormBrowser.h"

#include "desktop/Placement.h"
#include "desktop/TaskBar.h"
#include "runtime/Fonts.h"
#include "runtime/Services.h"
#include "runtime/Twips.h"
#include "windows/FormMain.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

namespace zirazez {

namespace {

const QString DocumentName = QStringLiteral("readme.htm");

} // namespace

FormBrowser::FormBrowser(runtime::Forms& forms) : Form(forms)
{
    setObjectName(QStringLiteral("FormBrowser"));
    setWindowTitle(QStringLiteral("Readme"));
    // The size the window has before its Load sizes it.
    resize(runtime::pixelsFromTwips(2730), runtime::pixelsFromTwips(2415));

    m_webBrowser = new QTextBrowser(this);
    m_webBrowser->setObjectName(QStringLiteral("WebBrowser"));
    m_webBrowser->setFont(runtime::gothicFont(10.5));
    m_webBrowser->setOpenLinks(false);
    m_webBrowser->setAccessibleName(QStringLiteral("お読みください"));
    runtime::placeTwips(*m_webBrowser, {120, 120, 1455, 1335});

    connect(m_webBrowser, &QTextBrowser::anchorClicked, this, &FormBrowser::followLink);
    connect(this, &Form::resized, this, &FormBrowser::FitBrowser);
}

void FormBrowser::load()
{
    const FormMain& main = forms().get<FormMain>();
    // The calculator's outer size as the X server has it, its whole frame window included.
    const QRect mainOuter = desktop::outerGeometry(main, desktop::FrameEdge::FrameWindow);
    m_outerSize = QSize(qRound(mainOuter.width() * 1.5), qRound(mainOuter.height() * 1.5));
    // The outer size is set through the client size. Until this window is framed its frame is
    // taken to be as wide as the calculator's; the first showing corrects it once it is known.
    const QMargins frame = desktop::frameMargins(main, desktop::FrameEdge::FrameWindow);
    const QSize margins = desktop::frameSize(frame);
    resize(width(), m_outerSize.height() - margins.height());
    resize(m_outerSize.width() - margins.width(), height());
    // Qt would otherwise describe the size as a base of minus one pixel plus steps
    // of one (scaled), which a window manager may read as an endless size (fluxbox makes the
    // window 65534 pixels square at a scaling of 2); a base of none leaves the steps alone.
    setBaseSize(0, 0);
    setWindowIcon(main.windowIcon());
    FitBrowser();
    Navigate(documentPath());

    desktop::skipTaskBar(*this);
}

void FormBrowser::showEvent(QShowEvent* event)
{
    // Placed when it is first shown, beside the calculator as it stands then, so that both can
    // be used; afterwards it stays where the user puts it. A screen too small for the window
    // beside the calculator makes it smaller, as it must lie wholly inside the screen's
    // available area and leave the calculator's title bar, menu bar and formula box in view.
    // Both windows are taken with their whole frame windows, so that neither one's invisible
    // borders, where the window manager draws them, lie over the other window.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        const FormMain* main = forms().find<FormMain>();
        const QPointer<const FormMain> owner(main);
        constexpr desktop::FrameEdge Edge = desktop::FrameEdge::FrameWindow;
        desktop::placeOuter(
            desktopState(),
            [this, owner](const QMargins& frame) {
                const QScreen* screen = owner != nullptr ? owner->screen() : this->screen();
                const QRect area = screen != nullptr ? screen->availableGeometry()
                                                     : QRect(QPoint(0, 0), m_outerSize);
                // The window's size is the program's own: whatever a window manager asks, the
                // window with its frame stays within the screen.
                const QSize largest =
                    (area.size() - desktop::frameSize(frame)).expandedTo(QSize(1, 1));
                if (owner == nullptr)
                    return desktop::OuterPlace(
                        desktop::keptInside(desktop::centredOn(m_outerSize, area), area), largest);
                const QRect outer = desktop::outerGeometry(*owner, Edge);
                return desktop::OuterPlace(
                    desktop::besideOwner(m_outerSize, outer, area, calculatorTop(*owner, outer)),
                    largest);
            },
            main != nullptr ? desktop::frameMargins(*main, Edge) : QMargins(), Edge);
    }
    Form::showEvent(event);
}

QRect FormBrowser::calculatorTop(const FormMain& main, const QRect& outer)
{
    const auto* input = main.findChild<const QWidget*>(QStringLiteral("TxtInput"));
    if (input == nullptr)
        return outer;
    const int bottom = input->mapToGlobal(QPoint(0, input->height())).y();
    return QRect(outer.topLeft(), QPoint(outer.right(), std::min(bottom, outer.bottom())));
}

QString FormBrowser::documentPath() const
{
    return services().programInfo().folder + QLatin1Char('/') + DocumentName;
}

void FormBrowser::Navigate(const QString& path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString message = info.exists()
                                    ? QStringLiteral("%1 を開けません。").arg(info.fileName())
                                    : QStringLiteral("%1 が見つかりません。").arg(info.fileName());
        m_webBrowser->setPlainText(message + QLatin1Char('\n') + path);
        return;
    }
    file.close();
    m_webBrowser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()),
                            QTextDocument::HtmlResource);
}

void FormBrowser::FitBrowser()
{
    runtime::placeTwips(*m_webBrowser, {0, 0, runtime::twipsFromPixels(width()),
                                        runtime::twipsFromPixels(height())});
}

void FormBrowser::followLink(const QUrl& url)
{
    const QString scheme = url.scheme();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") {
        QDesktopServices::openUrl(url);
        return;
    }
    const QUrl document = m_webBrowser->source();
    if (url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == document)
        m_webBrowser->scrollToAnchor(url.fragment());
    // Any other link, to a program or another file, is left alone.
}

} // namespace zirazez
