// SPDX-License-Identifier: MIT
#include "desktop/FixedSize.h"

#include <QWidget>

namespace zirazez::desktop {

void giveFixedFrame(QWidget& window)
{
    // Qt then makes the window with WS_DLGFRAME in place of WS_THICKFRAME, and gives it no
    // maximise box.
    window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

} // namespace zirazez::desktop
