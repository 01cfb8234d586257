// SPDX-License-Identifier: MIT
#pragma once

// The windows' font.
//
// Every window draws in the layout's Japanese proportional gothic face. Where the system lacks
// it, the metric-compatible free counterpart stands in, then any Japanese sans-serif face, so
// that the captions keep their widths as nearly as the installed fonts allow.

#include <QFont>

class QWidget;

namespace zirazez::runtime {

enum class FontWeight { Normal, Bold };

// The windows' Japanese proportional gothic face, at the size in points: the layout's own face
// where the system has it, then its metric-compatible free counterpart, then any Japanese
// sans-serif face. A face is found by any of its names, the English one included, whatever
// the language of the desktop, as the font system lists each face under the name in the
// desktop's language.
QFont gothicFont(double points, FontWeight weight = FontWeight::Normal);

// Has the application's font follow the desktop's after the platform theme reports a change,
// as KDE's and GNOME's settings have it do: the menus and the tool tips are drawn in the
// application's font, while the windows' own fonts stay as they are. Qt would follow the
// desktop itself, but not once the program has set the application's font (the formula box
// does, for a moment, as it is made), and it leaves the menus already made in the font they
// had.
void followDesktopFont();

// Loads the fonts of the window's captions, the texts of its buttons, labels and frames each in
// its control's font, once the window has been first shown and before the program reads what
// the window system says of it, unless the window is exposed by then; its first paint then
// finds them loaded. Each size of a face costs the font system a look through every installed
// font, and the calculator draws in five (bench/README.md, "The captions' fonts"). While a window manager frames a
// new window it holds the X server to itself, and the program's requests wait for it: the
// fonts are loaded in that time rather than in the paint after it. The request to map the
// window is sent to the server first.
void loadCaptionFonts(QWidget& window);

} // namespace zirazez::runtime
