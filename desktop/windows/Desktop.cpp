// SPDX-License-Identifier: MIT
// The Windows desktop's answers to the runtime's questions (desktop/Desktop.h): font faces from
// GDI, which the windows' fonts are drawn through.
#include "desktop/Desktop.h"

#include <QString>

#include <windows.h>

namespace zirazez::desktop {

namespace {

int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

} // namespace

// GDI lists a family asked for by name under each of its names, the English and the localised
// one alike ("MS PGothic", "ＭＳ Ｐゴシック"), and without the font substitutions of the
// registry, which only a font's creation applies.
bool faceInstalled(const QString& family)
{
    if (family.isEmpty() || family.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    family.toWCharArray(wanted.lfFaceName);
    wanted.lfFaceName[family.size()] = L'\0';
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, faceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

void sendRequests()
{
    // Windows carries out a window's requests as they are made.
}

} // namespace zirazez::desktop
