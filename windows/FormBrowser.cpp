// SPDX-License-Identifier: MIT
#include "windows/FormBrowser.h"

#include "runtime/Layout.h"
#include "runtime/Services.h"
#include "windows/FormMain.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QTextBrowser>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace zirazez {

namespace {

const QString DocumentName = QStringLiteral("readme.htm");

// Asks the window manager to give the window no task-bar button, by the X11 window state
// _NET_WM_STATE_SKIP_TASKBAR set before the window is first mapped; Qt adds its own states to
// the ones it finds there. Qt's tool windows would skip the task bar as well, but they stay
// above the other windows and have no minimise or maximise button. The X connection's
// functions come from the library that Qt's X11 platform has loaded already; on other
// platforms the window keeps its task-bar button.
void skipTaskBar(QWidget& window)
{
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    QLibrary library(QStringLiteral("xcb"), 1);
    const auto internAtom =
        reinterpret_cast<decltype(&xcb_intern_atom)>(library.resolve("xcb_intern_atom"));
    const auto internAtomReply = reinterpret_cast<decltype(&xcb_intern_atom_reply)>(
        library.resolve("xcb_intern_atom_reply"));
    const auto changeProperty =
        reinterpret_cast<decltype(&xcb_change_property)>(library.resolve("xcb_change_property"));
    const auto flush = reinterpret_cast<decltype(&xcb_flush)>(library.resolve("xcb_flush"));
    if (connection == nullptr || internAtom == nullptr || internAtomReply == nullptr ||
        changeProperty == nullptr || flush == nullptr)
        return;

    const auto atom = [&](const char* name) -> xcb_atom_t {
        const xcb_intern_atom_cookie_t cookie =
            internAtom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = internAtomReply(connection, cookie, nullptr);
        const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = atom("_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE)
        return;
    changeProperty(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                   state, XCB_ATOM_ATOM, 32, 1, &skipTaskBar);
    flush(connection);
#else
    Q_UNUSED(window);
#endif
}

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
    runtime::placeTwips(*m_webBrowser, {120, 120, 1455, 1335});

    connect(m_webBrowser, &QTextBrowser::anchorClicked, this, &FormBrowser::followLink);
    connect(this, &Form::resized, this, &FormBrowser::FitBrowser);
}

void FormBrowser::load()
{
    const FormMain& main = forms().get<FormMain>();
    const QRect mainOuter = main.frameGeometry();
    // The outer size is set through the client size; this window's frame is taken to be as
    // wide as the calculator window's, as it is not known before the window is first shown.
    const QSize margins = mainOuter.size() - main.geometry().size();
    resize(width(), qRound(mainOuter.height() * 1.5) - margins.height());
    resize(qRound(mainOuter.width() * 1.5) - margins.width(), height());
    setWindowIcon(main.windowIcon());
    FitBrowser();
    Navigate(documentPath());

    runtime::centreOn(*this, main);
    skipTaskBar(*this);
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
