// SPDX-License-Identifier: MIT
#include "runtime/Fonts.h"

#include "desktop/Desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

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
            if (desktop::faceInstalled(family))
                return QStringList{family};
        }
        return preferred + QStringList{QStringLiteral("Sans Serif")};
    }();
    return families;
}

// The caption a control draws in its own font; empty for a control without one.
QString captionOf(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
        return frame->title();
    return {};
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

void loadCaptionFonts(QWidget& window)
{
    QTimer::singleShot(0, &window, [&window] {
        const QWindow* handle = window.windowHandle();
        if (handle != nullptr && handle->isExposed())
            return;
        desktop::sendRequests();
        // One text for each font, all the captions drawn in it: measuring a text loads its
        // font and looks up its characters in it (the glyphs themselves are drawn in the paint).
        std::vector<std::pair<QFont, QString>> texts;
        for (const QWidget* control : window.findChildren<QWidget*>()) {
            const QString caption = captionOf(*control);
            if (caption.isEmpty())
                continue;
            const QFont& font = control->font();
            const auto same = std::find_if(texts.begin(), texts.end(), [&font](const auto& text) {
                return text.first == font;
            });
            if (same == texts.end())
                texts.emplace_back(font, caption);
            else
                same->second += caption;
        }
        for (const auto& [font, text] : texts)
            QFontMetrics(font).horizontalAdvance(text);
    });
}

} // namespace zirazez::runtime
