// SPDX-License-Identifier: MIT
#pragma once

// Geometry in twips, the placing of windows, label captions and the windows' fonts.
//
// Positions and sizes are given in twips, 1/1440 inch: 15 twips make one device-independent
// pixel, and Qt's high-DPI scaling maps those to the screen, so a layout stays crisp and
// unclipped at any scaling.

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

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

// The widths of the window's frame, as far as they are known: none before the window manager
// has framed the window or announced its frame, and none for a window without a frame.
QMargins frameMargins(const QWidget& window);

// Where a window's outer rectangle, its frame included, goes for a frame of the given widths
// (zero on every side when the window has no frame or it is not known yet).
using OuterPlacement = std::function<QRect(const QMargins& frame)>;

// Places the window, which is being shown, so that its outer rectangle is the one `outer`
// gives: the client area is moved and sized to fit inside the frame. A window manager frames
// a window only once it maps it, so the frame is at first taken to be `guess`, and the window
// is placed again as soon as its own frame is known. Should the window have been moved or
// resized in the meantime, by the user or the window manager, it is left where it is. Call
// it from the window's first show event.
void placeOuter(QWidget& window, OuterPlacement outer, const QMargins& guess = {});

// Places the window, which is being shown, so that its outer rectangle is centred on the
// available area of its screen.
void centreOnScreen(QWidget& window);

// Places the window, which is being shown, so that its outer rectangle is centred on the
// owner's and lies wholly inside the available area of the owner's screen. Until its own frame
// is known, it is taken to be as wide as the owner's.
void centreOnWindow(QWidget& window, const QWidget& owner);

// An outer rectangle of the size, centred on the area.
QRect centredOn(const QSize& outer, const QRect& area);

// The rectangle moved, and shrunk where it is larger, so that it lies wholly inside the area.
QRect keptInside(const QRect& rect, const QRect& area);

// A window's place beside its owner's outer rectangle, both as outer rectangles: to the right
// where the area has room, else to the left, both with the owner's top; where neither side
// has room, centred on the owner. The result is always kept wholly inside the area.
QRect besideOwner(const QSize& outer, const QRect& owner, const QRect& area);

// A label's caption exactly as it was set; and setting it. The label shows the caption as
// plain text, each carriage return, alone or before a line feed, starting a new line, while
// the caption itself keeps every character.
QString labelCaption(const QLabel& label);
void setLabelCaption(QLabel& label, const QString& text);

enum class FontWeight { Normal, Bold };

// The windows' Japanese proportional gothic face, at the size in points: the layout's own face
// where the system has it, then its metric-compatible free counterpart, then any Japanese
// sans-serif face. A face is found by any of its names, the English one included, whatever
// the language of the desktop, as the font system lists each face under the name in the
// desktop's language.
QFont gothicFont(double points, FontWeight weight = FontWeight::Normal);

} // namespace zirazez::runtime
