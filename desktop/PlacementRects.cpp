// SPDX-License-Identifier: MIT
// The outer rectangles of desktop/Placement.h that follow from rectangles alone, the same on
// every desktop: each platform's home builds this file into its library.
#include "desktop/Placement.h"

#include <algorithm>

namespace zirazez::desktop {

QRect centredOn(const QSize& outer, const QRect& area)
{
    QRect rect(QPoint(0, 0), outer);
    rect.moveCenter(area.center());
    return rect;
}

QRect keptInside(const QRect& rect, const QRect& area)
{
    const QSize size = rect.size().boundedTo(area.size());
    const int left = std::clamp(rect.left(), area.left(), area.right() + 1 - size.width());
    const int top = std::clamp(rect.top(), area.top(), area.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

QRect besideOwner(const QSize& outer, const QRect& owner, const QRect& area, const QRect& keepClear)
{
    const int right = owner.right() + 1;
    if (right + outer.width() <= area.right() + 1)
        return keptInside(QRect(QPoint(right, owner.top()), outer), area);
    const int left = owner.left() - outer.width();
    if (left >= area.left())
        return keptInside(QRect(QPoint(left, owner.top()), outer), area);

    // No room for the whole window on either side: a narrower window beside the owner, on the
    // wider side, where that leaves it a third of its width; else a lower one below the part
    // of the owner that must stay clear; else the larger of these.
    const int height = std::min(outer.height(), area.height());
    const int top = std::clamp(owner.top(), area.top(), area.bottom() + 1 - height);
    const int rightRoom = area.right() - owner.right();
    const int leftRoom = owner.left() - area.left();
    const QRect onTheRight(right, top, std::min(outer.width(), rightRoom), height);
    const QRect onTheLeft(owner.left() - std::min(outer.width(), leftRoom), top,
                          std::min(outer.width(), leftRoom), height);
    const QRect side = rightRoom >= leftRoom ? onTheRight : onTheLeft;
    if (side.width() * 3 >= outer.width())
        return side;

    const QRect clear = keepClear.isEmpty() ? owner : keepClear;
    const int belowTop = std::max(clear.bottom() + 1, area.top());
    QRect below = centredOn(outer, owner);
    below.setTop(belowTop);
    below.setHeight(std::min(outer.height(), area.bottom() + 1 - belowTop));
    below = keptInside(below, area);
    if (below.height() * 3 >= outer.height())
        return below;

    const auto size = [](const QRect& rect) {
        return rect.isEmpty() ? 0LL : qint64(rect.width()) * rect.height();
    };
    const QRect best = size(below) > size(side) ? below : side;
    return size(best) > 0 ? best : keptInside(centredOn(outer, owner), area);
}

} // namespace zirazez::desktop
