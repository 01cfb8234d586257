// SPDX-License-Identifier: MIT
#pragma once

// Geometry in twips, the placing of windows, label captions and the windows' fonts.
//
// Positions and sizes are given in twips, 1/1440 inch: 15 twips make one device-independent
// pixel, and Qt's high-DPI scaling maps those to the screen, so a layout stays crisp and
// unclipped at any scaling.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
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

// Places the window, which is not shown yet, so that its outer rectangle is centred on the
// owner's. Its frame is not known before it is shown; it is taken to be as wide as the
// owner's.
void centreOn(QWidget& window, const QWidget& owner);

// A label's caption exactly as it was set; and setting it. The label shows the caption as
// plain text, each carriage return, alone or before a line feed, starting a new line, while
// the caption itself keeps every character.
QString labelCaption(const QLabel& label);
void setLabelCaption(QLabel& label, const QString& text);

enum class FontWeight { Normal, Bold };

// The windows' Japanese proportional gothic face, at the size in points: the layout's own face
// where the system has it, then its metric-compatible free counterpart, then any Japanese
// sans-serif face.
QFont gothicFont(double points, FontWeight weight = FontWeight::Normal);

} // namespace zirazez::runtime
