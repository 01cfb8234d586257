// SPDX-License-Identifier: MIT
#pragma once

// The texts that Qt draws itself, such as the items of a text box's context menu (Undo, Copy,
// Select All), in Japanese like the rest of the interface, whatever the locale. They come from
// the Japanese catalogue of Qt's own translations in the system's Qt (Debian's
// qt6-translations-l10n); without it Qt's texts stay in English.

namespace zirazez::runtime {

// Installs Qt's Japanese texts on the application; once the application object stands and
// before the first window is made. False when the catalogue cannot be read.
bool loadJapaneseQtTexts();

} // namespace zirazez::runtime
