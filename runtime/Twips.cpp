// SPDX-License-Identifier: MIT
#include "runtime/Twips.h"

#include <QWidget>

namespace zirazez::runtime {

// Converts between twips and pixels to place a widget or read its position.
QRect pixelRect(const Twips& twips)
{
    return {pixelsFromTwips(twips.left), pixelsFromTwips(twips.top), pixelsFromTwips(twips.width),
            pixelsFromTwips(twips.height)};
}

void placeTwips(QWidget& widget, const Twips& twips)
{
    widget.setGeometry(pixelRect(twips));
}

QPoint positionTwips(const QWidget& widget)
{
    return {twipsFromPixels(widget.x()), twipsFromPixels(widget.y())};
}

// Rounds to the nearest pixel, so positionTwips may read back another value: 8 twips become pixel
// 1, read as 15.
void moveTwips(QWidget& widget, int left, int top)
{
    widget.move(pixelsFromTwips(left), pixelsFromTwips(top));
}

} // namespace zirazez::runtime
