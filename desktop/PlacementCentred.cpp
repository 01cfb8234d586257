// SPDX-License-Identifier: MIT
// The centred placements of desktop/Placement.h, the same on every desktop: each is an outer
// placement handed to the home's placeOuter, built on the frames the home reports. Each
// platform's home builds this file into its library.
#include "desktop/Placement.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace zirazez::desktop {

void centreOnScreen(WindowState& state)
{
    QWidget& window = state.window();
    placeOuter(state, [&window](const QMargins& frame) {
        const QSize outer = window.size() + frameSize(frame);
        const QScreen* screen = window.screen();
        return screen != nullptr ? centredOn(outer, screen->availableGeometry())
                                 : QRect(window.pos(), outer);
    });
}

void centreOnWindow(WindowState& state, const QWidget& owner)
{
    QWidget& window = state.window();
    const QMargins ownerFrame = frameMargins(owner);
    // The owner's place is read again when the window's frame becomes known; by then the owner
    // may be gone, and the window keeps its place.
    const QPointer<const QWidget> ownerWindow(&owner);
    placeOuter(
        state,
        [&window, ownerWindow](const QMargins& frame) {
            const QSize size = window.size() + frameSize(frame);
            if (ownerWindow == nullptr)
                return QRect(window.pos(), size);
            const QRect outer = centredOn(size, outerGeometry(*ownerWindow));
            const QScreen* screen = ownerWindow->screen();
            return screen != nullptr ? keptInside(outer, screen->availableGeometry()) : outer;
        },
        ownerFrame);
}

} // namespace zirazez::desktop
