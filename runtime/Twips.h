// SPDX-License-Identifier: MIT
#pragma once

// Geometry in twips.
//
// Positions and sizes are given in twips, 1/1440 inch: 15 twips make one device-independent
// pixel, and Qt's high-DPI scaling maps those to the screen, so a layout stays crisp and
// unclipped at any scaling.

#include <QPoint>
#include <QRect>

class QWidget;

namespace zirazez::runtime {

inline constexpr int TwipsPerPixel = 15;

constexpr int pixelsFromTwips(int twips)
{
    return (twips + (twips >= 0 ? TwipsPerPixel / 2 : -TwipsPerPixel / 2)) / TwipsPerPixel;
}

constexpr int twipsFromPixels(int pixels)
{
    return pixels * TwipsPerPixel;
}

// A rectangle in twips, in the parent's client coordinates.
struct Twips
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

QRect pixelRect(const Twips& twips);

// Places the widget at the rectangle, in its parent's client coordinates.
void placeTwips(QWidget& widget, const Twips& twips);

// The widget's left and top, in twips; and moving it there.
QPoint positionTwips(const QWidget& widget);
void moveTwips(QWidget& widget, int left, int top);

} // namespace zirazez::runtime
