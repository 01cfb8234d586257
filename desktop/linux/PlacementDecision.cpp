// SPDX-License-Identifier: MIT
#include "desktop/linux/PlacementDecision.h"

#include "desktop/FrameSize.h"

#include <algorithm>
#include <cstdlib>

namespace zirazez::desktop {

namespace {

bool near(const QPoint& one, const QPoint& other)
{
    return (one - other).manhattanLength() <= 2;
}

bool nearSize(const QSize& one, const QSize& other)
{
    return std::abs(one.width() - other.width()) <= 1 &&
           std::abs(one.height() - other.height()) <= 1;
}

// Where the client area stands, in the window's own pixels: as the X server has it where it
// was asked (Qt takes a place asked for to be the one granted), else as Qt has it.
QRect clientArea(const PlacementSeen& seen, qreal ratio)
{
    if (seen.server.isNull())
        return seen.widget;
    const QRect& client = seen.server;
    return {qRound(client.left() / ratio), qRound(client.top() / ratio),
            qRound(client.width() / ratio), qRound(client.height() / ratio)};
}

PlacementStep waitFor(qint64 lookAt = -1)
{
    return {PlacementStep::Kind::Wait, {}, {}, {}, lookAt};
}

QString described(const QRect& rect)
{
    return QStringLiteral("{%1, %2, %3, %4}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QString described(const std::optional<QMargins>& frame)
{
    if (!frame)
        return QStringLiteral("none");
    return QStringLiteral("{%1, %2, %3, %4}")
        .arg(frame->left())
        .arg(frame->top())
        .arg(frame->right())
        .arg(frame->bottom());
}

} // namespace

QString described(const PlacementStep& step)
{
    switch (step.kind) {
    case PlacementStep::Kind::Wait:
        return step.lookAt < 0 ? QStringLiteral("wait")
                               : QStringLiteral("wait %1").arg(step.lookAt);
    case PlacementStep::Kind::Ask:
        return QStringLiteral("ask %1 for %2 outer %3")
            .arg(described(step.client), described(std::optional(step.frame)),
                 described(step.outer));
    case PlacementStep::Kind::Finish:
        return QStringLiteral("finish");
    case PlacementStep::Kind::GiveUp:
        return QStringLiteral("give up");
    }
    return {};
}

QString described(const PlacementSeen& seen)
{
    const auto yesNo = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    return QStringLiteral("{%1, %2, %3, %4, %5, %6, %7, %8}")
        .arg(seen.elapsed)
        .arg(described(seen.server), described(seen.widget), described(seen.native),
             described(seen.frame), described(seen.outer), yesNo(seen.exposed),
             yesNo(seen.movedByProgram));
}

PlacementDecision::PlacementDecision(PlacementWindow window) : m_window(window) {}

PlacementStep PlacementDecision::start(const QMargins& frame, const QRect& outer)
{
    return ask(frame, outer, 0);
}

QRect PlacementDecision::client() const
{
    return {m_outer.topLeft() + QPoint(m_frame.left(), m_frame.top()),
            (m_outer.size() - frameSize(m_frame)).expandedTo(QSize(1, 1))};
}

PlacementStep PlacementDecision::ask(const QMargins& frame, const QRect& outer, qint64 now)
{
    // The place and size asked for before, which the window manager may still report: a
    // request asked again keeps the one before it.
    const QRect before = client();
    const bool first = m_outer.isNull();
    m_frame = frame;
    m_outer = outer;
    const QRect asked = client();
    if (!first && asked.topLeft() != before.topLeft())
        m_earlierPosition = before.topLeft();
    if (!first && asked.size() != before.size())
        m_earlierSize = before.size();
    m_askedAt = now;
    if (m_state == State::Steady)
        m_state = State::Framed;
    return {PlacementStep::Kind::Ask, frame, outer, asked, -1};
}

// A request that has not been carried out is asked again `RetryMilliseconds` after `since`, a
// few times at most; then the window is left where it is.
PlacementStep PlacementDecision::retry(const QMargins& frame, const QRect& outer, qint64 since,
                                       qint64 now)
{
    if (m_retries >= MaxRetries)
        return end(PlacementStep::Kind::GiveUp);
    const qint64 due = since + RetryMilliseconds;
    if (now < due)
        return waitFor(due);
    ++m_retries;
    return ask(frame, outer, now);
}

PlacementStep PlacementDecision::end(PlacementStep::Kind kind)
{
    m_state = State::Done;
    return {kind, {}, {}, {}, -1};
}

// The area is where a request of ours put the window, the last or the one before: the window
// manager has carried out a request, or not yet the last.
bool PlacementDecision::ours(const QRect& area) const
{
    const QRect asked = client();
    return (near(area.topLeft(), asked.topLeft()) || near(area.topLeft(), m_earlierPosition)) &&
           (nearSize(area.size(), asked.size()) || nearSize(area.size(), m_earlierSize));
}

// The client area has, in the X server's pixels, the size it was asked to have, to within less
// than one of the window's own pixels: at a scaling of 2, a window manager that keeps a window
// one pixel of its own taller than asked leaves its frame outside the screen.
bool PlacementDecision::sameSize(const PlacementSeen& seen) const
{
    const QSize asked = client().size();
    if (seen.server.isNull())
        return nearSize(seen.widget.size(), asked);
    const qreal ratio = m_window.ratio;
    return std::abs(seen.server.width() - asked.width() * ratio) < ratio &&
           std::abs(seen.server.height() - asked.height() * ratio) < ratio;
}

PlacementStep PlacementDecision::next(const PlacementSeen& seen)
{
    if (m_state == State::Done || seen.elapsed >= WatchMilliseconds || seen.movedByProgram)
        return end(PlacementStep::Kind::GiveUp);
    if (!seen.exposed)
        return waitFor();
    const QRect area = clientArea(seen, m_window.ratio);
    const bool placed = near(area.topLeft(), client().topLeft()) && sameSize(seen);
    if (m_state == State::Asked && placed)
        m_state = State::Framed;

    if (m_state == State::Asked) {
        // Until the window manager has once put the window where it was asked to, another place
        // or size it reports may be where it framed the window before carrying out the request
        // (openbox reports its own first place, fluxbox the size the window was made at), not a
        // move by someone else: the window is watched on, and placed for its frame once it
        // stands where it was put. One that never gets there, moved or resized through its
        // native window or kept elsewhere by the window manager (twm, until the user puts it
        // down), is left alone when the watch ends.
        // A window manager may also frame the window by the place and size it had before the
        // request and drop the request (mutter does, and kwin at times, when the request
        // reaches it as it takes the window on): once the window has stood elsewhere for a
        // moment with its frame known, it is asked again, for that frame.
        if (area != m_standingArea) {
            m_standingArea = area;
            m_standingSince = seen.elapsed;
        }
        if (!seen.frame)
            return waitFor();
        return retry(*seen.frame, seen.outer, std::max(m_standingSince, m_askedAt), seen.elapsed);
    }

    // Placed once: moved or resized by someone else, the user, the program or the window
    // system, it is left where it is. The widget and its native window have the place that was
    // asked for last, or the one the window system reported last; the native window also one
    // asked of it directly. The client area may still stand where the window was put before:
    // the last request has not been carried out, or not yet.
    if (!ours(seen.widget) || !ours(seen.native) || (!placed && !ours(area)))
        return end(PlacementStep::Kind::GiveUp);
    if (!seen.frame) {
        // No frame yet is no news: the window manager may not have framed the window.
        return waitFor();
    }
    if (!placed) {
        // The window manager passed over the request, or carried out an earlier one after it
        // (fluxbox does either, while it adds the handle that resizes a window of no fixed
        // size): asked again, after a moment, for the frame it was asked for. The frame read
        // meanwhile may be half made, its frame window already resized for a client area that
        // is not yet. A window of fixed size is not asked again, only waited for.
        if (m_window.fixedSize && m_retries < MaxRetries)
            return waitFor();
        return retry(m_frame, m_outer, m_askedAt, seen.elapsed);
    }
    if (*seen.frame != m_frame || seen.outer != m_outer) {
        // The frame is known, or has changed (fluxbox adds the handle of a window that can be
        // resized once it has framed it), or what the place depends on has moved meanwhile (an
        // owner window placed again for its own frame): placed again.
        return ask(*seen.frame, seen.outer, seen.elapsed);
    }
    // Placed for the frame reported: finished once both have stayed the same for a moment.
    if (m_state != State::Steady) {
        m_state = State::Steady;
        m_steadySince = seen.elapsed;
    }
    if (seen.elapsed - m_steadySince >= SteadyMilliseconds)
        return end(PlacementStep::Kind::Finish);
    return waitFor(m_steadySince + SteadyMilliseconds);
}

} // namespace zirazez::desktop
