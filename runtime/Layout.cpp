// SPDX-License-Identifier: MIT
#include "runtime/Layout.h"

#include <QStringList>
#include <QWidget>

namespace zirazez::runtime {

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

void moveTwips(QWidget& widget, int left, int top)
{
    widget.move(pixelsFromTwips(left), pixelsFromTwips(top));
}

QFont gothicFont(double points, FontWeight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("VL PGothic"), QStringLiteral("Sans Serif")});
    font.setPointSizeF(points);
    font.setWeight(weight == FontWeight::Bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace zirazez::runtime
