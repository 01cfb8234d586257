// SPDX-License-Identifier: MIT
#include "runtime/Desktop.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

#if ZIRAZEZ_HAVE_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace zirazez::runtime {

void skipTaskBar(QWidget& window)
{
#if ZIRAZEZ_HAVE_XCB && QT_CONFIG(xcb)
    // Qt's tool windows would skip the task bar as well, but they stay above the other
    // windows and have no minimise or maximise button. The state is set before the window
    // is first mapped; Qt adds its own states to the ones it finds there.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;

    const auto atom = [connection](const char* name) -> xcb_atom_t {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                        state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace zirazez::runtime
