// SPDX-License-Identifier: MIT
#include "runtime/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace zirazez::runtime {

namespace {

// The first of the gothic faces, in the order of preference, that the system has. A font
// that names more than one family makes Qt ask the system at once for the fallbacks of each
// script it draws, which costs more than the rest of the window's start; a single installed
// family leaves that to the rare character it lacks. With none of them installed, all are
// named and Qt picks.
const QStringList& gothicFamilies()
{
    static const QStringList families = [] {
        const QStringList preferred{
            QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
            QStringLiteral("IPAPGothic"),       QStringLiteral("IPAexGothic"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};
        for (const QString& family : preferred) {
            // Asks by every name of a face, not only the one listed in the desktop's
            // language: under a Japanese locale IPA P Gothic is listed as "IPA Pゴシック".
            if (QFontDatabase::hasFamily(family))
                return QStringList{family};
        }
        return preferred + QStringList{QStringLiteral("Sans Serif")};
    }();
    return families;
}

} // namespace

QFont gothicFont(double points, FontWeight weight)
{
    QFont font;
    font.setFamilies(gothicFamilies());
    font.setPointSizeF(points);
    font.setWeight(weight == FontWeight::Bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void followDesktopFont()
{
    // The desktop's font as the platform theme now gives it. Setting it tells every widget
    // whose font is not its own, the menus among them.
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (QApplication::font() != desktop)
        QApplication::setFont(desktop);
}

} // namespace zirazez::runtime
