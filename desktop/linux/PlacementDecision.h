// SPDX-License-Identifier: MIT
#pragma once

// The decision of the window placement (Placement.h): what to do next about a window being
// placed for its frame, given what has been asked of the window system and what it has just
// reported. It knows no widget and asks no server; the placement gathers what the window system
// reports, hands it here, and carries out the answer.
//
// Window managers report a new window's place and frame in different orders: some report a
// place of their own before they carry out the request (openbox), some a frame read half-way
// through a resize (fluxbox), some announce a frame narrower than the frame window (metacity,
// mutter, whose invisible borders lie outside what they announce), some place the window
// wherever they like (twm, which leaves it to the user), and with no window manager at all
// there is no frame. The decision waits until the window stands where its real frame puts it,
// asks again where a request was passed over, and gives up on a window someone else has
// moved, so that a user's move is never undone.

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

namespace zirazez::desktop {

// What the window system reports of a window being placed, at one moment.
struct PlacementSeen
{
    // Milliseconds since the window was first placed.
    qint64 elapsed = 0;
    // The client area as the X server has it, in the server's pixels; null where the server
    // cannot be asked, when `widget` stands for it.
    QRect server;
    // The widget's geometry: the place last asked for or the one the window system reported
    // last, whichever came later.
    QRect widget;
    // The native window's geometry, which a place asked of it directly may have changed.
    QRect native;
    // The frame the window manager has reported, out to the edge placed by; none yet.
    std::optional<QMargins> frame;
    // Where the outer rectangle goes for that frame (the owner a window is placed by may have
    // moved meanwhile); unused while no frame is known.
    QRect outer;
    // The native window is exposed: the window system shows it.
    bool exposed = true;
    // The program has moved or resized the window itself since it was placed.
    bool movedByProgram = false;
};

// One step of the placement.
struct PlacementStep
{
    enum class Kind {
        // Nothing to do until the window system reports more, or until `lookAt`.
        Wait,
        // Ask for the client area `client`, which puts the outer rectangle at `outer` for the
        // frame `frame`: the first request, a new one for a frame now known, or the same asked
        // again.
        Ask,
        // The window stands where its frame puts it, and has stayed there: placed.
        Finish,
        // The window is left where it is: moved by someone else, never placed within the
        // watch, or asked too often.
        GiveUp,
    };
    Kind kind = Kind::Wait;
    QMargins frame;
    QRect outer;
    QRect client;
    // For Wait, the elapsed time at which to look again whatever is reported; none, -1, when
    // only a report (or the end of the watch) can change the answer.
    qint64 lookAt = -1;
};

// The window's own facts, constant while it is placed.
struct PlacementWindow
{
    // The X server's pixels to one of the window's own pixels.
    qreal ratio = 1;
    // The window's size is fixed: its minimum and maximum sizes are the same.
    bool fixedSize = false;
};

// The step and the observation as text, for the placement's trace: "wait", "wait 180", "ask
// {x, y, width, height} for {left, top, right, bottom} outer {x, y, width, height}", "finish",
// "give up"; an observation as its fields in order, braced.
QString described(const PlacementStep& step);
QString described(const PlacementSeen& seen);

class PlacementDecision
{
public:
    // How long a window is watched for its frame at most, in milliseconds: a window manager
    // that neither reparents the window nor announces its frame never reports one.
    static constexpr qint64 WatchMilliseconds = 5000;
    // How long the window and its frame must stay the same before the window counts as placed:
    // a window manager may change a frame once it has reported one (fluxbox adds the handle of
    // a window that can be resized).
    static constexpr qint64 SteadyMilliseconds = 150;
    // How long a request passed over is waited for before it is asked again, and how often.
    static constexpr qint64 RetryMilliseconds = 30;
    static constexpr int MaxRetries = 5;

    explicit PlacementDecision(PlacementWindow window);

    // The first request: the outer rectangle `outer` for the frame the window is taken to have.
    PlacementStep start(const QMargins& frame, const QRect& outer);

    // The next step after the window system has reported `seen`.
    PlacementStep next(const PlacementSeen& seen);

private:
    // Where the placement stands: the window asked for and never yet seen where asked (the
    // window manager may report places of its own first), seen placed once, placed for the
    // frame reported and counting how long it stays so, or done with.
    enum class State { Asked, Framed, Steady, Done };

    PlacementStep ask(const QMargins& frame, const QRect& outer, qint64 now);
    PlacementStep retry(const QMargins& frame, const QRect& outer, qint64 since, qint64 now);
    PlacementStep end(PlacementStep::Kind kind);
    QRect client() const;
    bool ours(const QRect& area) const;
    bool sameSize(const PlacementSeen& seen) const;

    PlacementWindow m_window;
    State m_state = State::Asked;
    // The frame and outer rectangle asked for last; the client area follows from them.
    QMargins m_frame;
    QRect m_outer;
    // The place and the size asked for before the last, each the last one that differed.
    QPoint m_earlierPosition;
    QSize m_earlierSize;
    qint64 m_askedAt = 0;
    // Since when the window has been placed for the frame reported (Steady).
    qint64 m_steadySince = 0;
    // Where the window stood when last seen while Asked, and since when.
    QRect m_standingArea;
    qint64 m_standingSince = 0;
    int m_retries = 0;
};

} // namespace zirazez::desktop
