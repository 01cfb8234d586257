// SPDX-License-Identifier: MIT
#include "desktop/Transient.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace zirazez::desktop {

void setTransientFor(QWidget& window, QWidget& owner)
{
    // Both native windows must exist for the one to name the other.
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

void exposeModalOnWayland(QWidget& window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window.setWindowModality(Qt::WindowModal);
}

} // namespace zirazez::desktop
