// SPDX-License-Identifier: MIT
#include "runtime/Layout.h"

#include <QFontDatabase>
#include <QLabel>
#include <QStringList>
#include <QVariant>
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

void centreOn(QWidget& window, const QWidget& owner)
{
    const QRect ownerFrame = owner.frameGeometry();
    const QSize margins = ownerFrame.size() - owner.geometry().size();
    QRect outer(QPoint(0, 0), window.size() + margins);
    outer.moveCenter(ownerFrame.center());
    window.move(outer.topLeft());
}

namespace {

// The dynamic property that keeps a label's caption exactly as it was set.
constexpr char CaptionProperty[] = "caption";

} // namespace

QString labelCaption(const QLabel& label)
{
    return label.property(CaptionProperty).toString();
}

void setLabelCaption(QLabel& label, const QString& text)
{
    label.setProperty(CaptionProperty, text);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label.setText(shown);
}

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
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : preferred) {
            if (installed.contains(family, Qt::CaseInsensitive))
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

} // namespace zirazez::runtime
