// SPDX-License-Identifier: MIT
#include "desktop/Bell.h"

#include "desktop/linux/BellModule.h"

#include <QApplication>
#include <QLibrary>
#include <QWindow>

#if ZIRAZEZ_HAVE_SYSTEM_BELL
#include <qpa/qplatformnativeinterface.h>
#endif

namespace zirazez::desktop {

namespace {

// The bell module's function, loaded from modules/ in the program's folder at the first call;
// null where the build has no module or it cannot be loaded. The module stays loaded.
RingBellFunction moduleRing()
{
#if ZIRAZEZ_HAVE_BELL_MODULE
    static const RingBellFunction ring = [] {
        QLibrary module(QCoreApplication::applicationDirPath() + u'/' +
                        QStringLiteral(ZIRAZEZ_BELL_MODULE));
        return reinterpret_cast<RingBellFunction>(module.resolve(RingBellName));
    }();
    return ring;
#else
    return nullptr;
#endif
}

} // namespace

void ringBell(QWindow* window)
{
    // Qt's Wayland platforms are "wayland" and its variants ("wayland-egl").
    if (!QGuiApplication::platformName().startsWith(u"wayland")) {
        QApplication::beep();
        return;
    }
    const RingBellFunction ring = moduleRing();
    if (ring == nullptr) {
        QApplication::beep();
        return;
    }
    void* display = nullptr;
    void* surface = nullptr;
#if ZIRAZEZ_HAVE_SYSTEM_BELL
    if (QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface()) {
        display = native->nativeResourceForIntegration(QByteArrayLiteral("wl_display"));
        if (window != nullptr)
            surface = native->nativeResourceForWindow(QByteArrayLiteral("surface"), window);
    }
#else
    Q_UNUSED(window);
#endif
    ring(display, surface, QGuiApplication::applicationDisplayName().toUtf8().constData(),
         QGuiApplication::desktopFileName().toUtf8().constData());
}

} // namespace zirazez::desktop
