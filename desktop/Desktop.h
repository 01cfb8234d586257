// SPDX-License-Identifier: MIT
#pragma once

// What the runtime services ask of the desktop they run on: the questions about fonts and the
// window system that Qt does not answer the way the windows need. Each platform's home answers
// them (desktop/linux/Desktop.cpp).

class QString;

namespace zirazez::desktop {

// Whether a font face is installed under this name, in any of its languages. Qt lists a face by
// the name in the desktop's language only (under a Japanese locale IPA P Gothic is
// "IPA Pゴシック"), and its own check by another name first runs the name through the font
// configuration's substitutions, which counts a face the configuration merely puts in the
// name's place; this asks the plain question, and asks it of the font system more cheaply
// (bench/README.md, "Figures behind the code's comments").
bool faceInstalled(const QString& family);

// Sends the requests made so far to the window system now, rather than when the event loop
// next waits; nothing where the window system takes requests at once.
void sendRequests();

} // namespace zirazez::desktop
