// SPDX-License-Identifier: MIT
#include "desktop/Transient.h"

#include <QWidget>
#include <QWindow>

namespace zirazez::desktop {

void setTransientFor(QWidget& window, QWidget& owner)
{
    // Qt makes the owner's native window the dialog's owner window, which Windows keeps below
    // the dialog.
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

void exposeModalOnWayland(QWidget&) {}

} // namespace zirazez::desktop
