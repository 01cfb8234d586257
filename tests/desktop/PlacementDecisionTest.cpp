// SPDX-License-Identifier: MIT
// The placement decision over what window managers really reported of a new window. Each row is
// one window manager's habit, recorded on Xvfb under that window manager from the placement's
// trace (QT_LOGGING_RULES=zirazez.placement.debug=true) while the window-manager tests ran:
// the window's scaling and fixed size, the frame it was first placed by with its outer
// rectangle, each observation the driver handed over, and the steps the placement must take.
// The steps are those of runs whose windows ended where the window tests check they
// must; each request asks for the outer rectangle moved in by the frame's left and top widths
// and shrunk by the frame's size (outer {498, 326, 283, 371} for {1, 22, 1, 1}: client {499,
// 348, 281, 348}).

#include "desktop/linux/PlacementDecision.h"

#include <QTest>

#include <optional>
#include <vector>

using zirazez::desktop::described;
using zirazez::desktop::PlacementDecision;
using zirazez::desktop::PlacementSeen;
using zirazez::desktop::PlacementStep;
using zirazez::desktop::PlacementWindow;

namespace {

// Plays each recorded trace through a fresh PlacementDecision and compares the steps it answers,
// as text, with the steps its row lists. rows() holds the table, and the small builders above it
// fill in the observations, so that each row spells out only what varied. The data slot hands out
// row indexes and the test slot looks the row up again. The decision remembers what went before,
// so start() comes first and next() follows in the recorded order. Time enters only as the elapsed
// number in an observation: nothing sleeps, and no window is opened.
struct Row
{
    // Becomes the tag of the test's data row, so a failure is reported under this text.
    const char* name;
    // The scaling, then whether the size is fixed. A fixed client keeps its size and the outer
    // rectangle grows with the frame: 281 by 348 under a top border of 37 has an outer height of
    // 385. A resizable window can give up client area instead: in the fluxbox row that starts
    // without a frame, the outer size stays 422 by 522, and the frame {1, 20, 1, 4} leaves a
    // client of 420 by 498.
    PlacementWindow window;
    // The frame the window is first taken to have, and its outer rectangle for that frame.
    QMargins frame;
    // Written as x, y, width, height, while the frame is left, top, right, bottom. The right and
    // bottom widths therefore affect only the client's size, not its place. In the metacity row,
    // {806, 278, 474, 656} with {26, 60, 26, 29} gives x 806 + 26 = 832, y 278 + 60 = 338, width
    // 474 - 52 = 422 and height 656 - 89 = 567.
    QRect outer;
    // In the order of the trace, with elapsed times that never decrease; two may be equal, as the
    // two at 182 in the iconified row are. The times matter as much as the rectangles, because the
    // expected waits are counted from them.
    std::vector<PlacementSeen> seen;
    // The step answering the start, then one for each observation.
    QStringList steps;
};

// What the window system reported at `elapsed`: the client area in the server's pixels, the
// widget's and the native window's geometry, the frame and the outer rectangle for it.
PlacementSeen seen(qint64 elapsed, const QRect& server, const QRect& widget, const QRect& native,
                   const QMargins& frame, const QRect& outer)
{
    // The three rectangles are kept apart because they can disagree, and the expected steps follow
    // the server's. In the first kwin row, at 117, the server already has the top at 356 while the
    // widget and the native window still say 338, and the steady wait begins: 117 + 150 = 267. In
    // the mutter row at a scaling of 1, at 86, the widget and the native window say 356 but the
    // server still 338, so the answer is a wait without a time; the timed one comes at 88.
    return {elapsed, server, widget, native, frame, outer, true, false};
}

// The same, where the server, the widget and the native window agree on the client area.
PlacementSeen at(qint64 elapsed, const QRect& client, const QMargins& frame, const QRect& outer)
{
    // Fits only a scaling of 1, where the server's pixels and the window's are the same numbers.
    // At a scaling of 2 a client {179, 91, 281, 348} is {358, 182, 562, 696} to the server, so
    // those rows use seen().
    return seen(elapsed, client, client, client, frame, outer);
}

// The window exposed before any frame is known.
PlacementSeen unframed(qint64 elapsed, const QRect& server, const QRect& widget,
                       const QRect& native)
{
    // No frame known is not the same as a frame of no width, hence nullopt rather than four zeros.
    // The first kwin row answers this observation with a wait without a time, whereas the row
    // without a window manager reports {0, 0, 0, 0} at 8 and starts its steady wait at once, until
    // 158.
    return {elapsed, server, widget, native, std::nullopt, {}, true, false};
}

// The window not exposed (yet, or any longer): nothing else is read.
PlacementSeen hidden(qint64 elapsed)
{
    // The empty rectangles are only fillers. Each hidden observation in the table is answered by a
    // wait without a time, even when an earlier deadline has passed: the iconified row was told to
    // wait until 181 and does not finish at 182. The deadline is not forgotten either. In the row
    // of the owner placed again it is set to 271, the window is hidden at 267 and 279, and the
    // first exposed observation, at 280, finishes.
    return {elapsed, {}, {}, {}, std::nullopt, {}, false, false};
}

// The program has moved the window itself, to `client`.
PlacementSeen movedByProgram(qint64 elapsed, const QRect& client, const QMargins& frame,
                             const QRect& outer)
{
    // The last flag ends the placement whatever the deadline: the row that uses this gives up at
    // 105 although it was waiting until 169. The outer rectangle is the one aimed at, not one
    // measured from the client, which is why it still says {498, 326, 283, 371} while the client
    // is at {31, 62}.
    return {elapsed, client, client, client, frame, outer, true, true};
}

// Some rows check the asking again. In the fluxbox row whose request is passed over, the placement
// asks at 50 for a height of 530. At 66 and 69 the server still reports 533, and the answer is to
// wait until 50 + 30 = 80. The observation at 87 is past that, so the same request is repeated,
// and again at 118, past 87 + 30 = 117. At 146 the size is right but the frame's top is 20 instead
// of 19, so the request moves to 317 + 20 = 337.
const std::vector<Row>& rows()
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid. A placement finishes only once the window has stayed put long enough. In the first
    // openbox row it is in place at 21, which sets the deadline to 21 + 150 = 171; the observation
    // at 170 is one short and repeats the wait, and the one at 181 finishes. Two rows end while
    // still waiting, so a trace need not reach a finish or a give up.
    static const std::vector<Row> table = {
        {"openbox, frame announced beforehand: placed at once, then steady",
         {1, true},
         {1, 22, 1, 1},
         {498, 326, 283, 371},
         {
             hidden(0),
             hidden(11),
             at(21, {499, 348, 281, 348}, {1, 22, 1, 1}, {498, 326, 283, 371}),
             at(170, {499, 348, 281, 348}, {1, 22, 1, 1}, {498, 326, 283, 371}),
             at(181, {499, 348, 281, 348}, {1, 22, 1, 1}, {498, 326, 283, 371}),
         },
         {"ask {499, 348, 281, 348} for {1, 22, 1, 1} outer {498, 326, 283, 371}", "wait", "wait",
          "wait 171", "wait 171", "finish"}},
        {"openbox, iconified as soon as shown: reported off the screen, left alone",
         {1, true},
         {1, 22, 1, 1},
         {498, 326, 283, 371},
         {
             hidden(2),
             at(31, {499, 348, 281, 348}, {1, 22, 1, 1}, {498, 326, 283, 371}),
             hidden(150),
             hidden(171),
             hidden(182),
             hidden(182),
             hidden(203),
             hidden(224),
             hidden(234),
             hidden(255),
             hidden(284),
             hidden(294),
             hidden(304),
             hidden(314),
             seen(459, {672, 1302, 281, 348}, {499, 348, 281, 348}, {499, 348, 281, 348},
                  {1, 22, 1, 1}, {498, 326, 283, 371}),
         },
         {"ask {499, 348, 281, 348} for {1, 22, 1, 1} outer {498, 326, 283, 371}", "wait",
          "wait 181", "wait", "wait", "wait", "wait", "wait", "wait", "wait", "wait", "wait",
          "wait", "wait", "wait", "give up"}},
        {"openbox, the program moves the window itself: left to it",
         {1, true},
         {1, 22, 1, 1},
         {498, 326, 283, 371},
         {
             hidden(0),
             hidden(10),
             at(19, {499, 348, 281, 348}, {1, 22, 1, 1}, {498, 326, 283, 371}),
             movedByProgram(105, {31, 62, 281, 348}, {1, 22, 1, 1}, {498, 326, 283, 371}),
         },
         {"ask {499, 348, 281, 348} for {1, 22, 1, 1} outer {498, 326, 283, 371}", "wait", "wait",
          "wait 169", "give up"}},
        {"fluxbox, frame read half-way through its resize, then the owner moves",
         {1, true},
         {1, 19, 1, 2},
         {466, 390, 347, 222},
         {
             hidden(3),
             seen(33, {467, 409, 345, 201}, {467, 408, 345, 201}, {467, 408, 345, 201},
                  {1, 20, 1, 1}, {466, 390, 347, 222}),
             at(48, {467, 409, 345, 201}, {1, 20, 1, 1}, {466, 390, 347, 222}),
             at(143, {467, 410, 345, 201}, {1, 20, 1, 1}, {466, 391, 347, 222}),
             at(156, {467, 411, 345, 201}, {1, 20, 1, 1}, {466, 391, 347, 222}),
             at(171, {467, 411, 345, 201}, {1, 20, 1, 1}, {466, 391, 347, 222}),
             at(376, {467, 411, 345, 201}, {1, 20, 1, 1}, {466, 391, 347, 222}),
         },
         {"ask {467, 409, 345, 201} for {1, 19, 1, 2} outer {466, 390, 347, 222}", "wait",
          "ask {467, 410, 345, 201} for {1, 20, 1, 1} outer {466, 390, 347, 222}", "wait 198",
          "ask {467, 411, 345, 201} for {1, 20, 1, 1} outer {466, 391, 347, 222}", "wait 306",
          "wait 306", "finish"}},
        {"fluxbox, a resizable window's request passed over: asked again",
         {1, false},
         {1, 20, 1, 1},
         {781, 317, 425, 554},
         {
             hidden(2),
             hidden(17),
             seen(50, {782, 336, 423, 533}, {782, 337, 423, 533}, {782, 337, 423, 533},
                  {1, 19, 1, 5}, {781, 317, 425, 554}),
             seen(66, {782, 336, 423, 533}, {782, 336, 423, 530}, {782, 336, 423, 530},
                  {1, 19, 1, 5}, {781, 317, 425, 554}),
             seen(69, {782, 336, 423, 533}, {782, 336, 423, 530}, {782, 336, 423, 530},
                  {1, 19, 1, 5}, {781, 317, 425, 554}),
             seen(87, {782, 337, 423, 533}, {782, 336, 423, 530}, {782, 337, 423, 533},
                  {1, 20, 1, 4}, {781, 317, 425, 554}),
             seen(118, {782, 336, 423, 533}, {782, 336, 423, 530}, {782, 337, 423, 533},
                  {1, 20, 1, 4}, {781, 317, 425, 554}),
             at(146, {782, 336, 423, 530}, {1, 20, 1, 4}, {781, 317, 425, 554}),
             at(163, {782, 337, 423, 530}, {1, 20, 1, 4}, {781, 317, 425, 554}),
             at(181, {782, 337, 423, 530}, {1, 20, 1, 4}, {781, 317, 425, 554}),
         },
         {"ask {782, 337, 423, 533} for {1, 20, 1, 1} outer {781, 317, 425, 554}", "wait", "wait",
          "ask {782, 336, 423, 530} for {1, 19, 1, 5} outer {781, 317, 425, 554}", "wait 80",
          "wait 80", "ask {782, 336, 423, 530} for {1, 19, 1, 5} outer {781, 317, 425, 554}",
          "ask {782, 336, 423, 530} for {1, 19, 1, 5} outer {781, 317, 425, 554}",
          "ask {782, 337, 423, 530} for {1, 20, 1, 4} outer {781, 317, 425, 554}", "wait 313",
          "wait 313"}},
        {"fluxbox, moved with the size it had while the widget keeps the size asked for: asked "
         "again",
         {1, false},
         {0, 0, 0, 0},
         {780, 328, 422, 522},
         {
             hidden(0),
             seen(16, {780, 328, 422, 522}, {780, 327, 422, 522}, {780, 327, 422, 522},
                  {1, 20, 1, 4}, {781, 317, 422, 522}),
             seen(29, {780, 328, 422, 522}, {780, 328, 420, 498}, {780, 328, 422, 522},
                  {1, 20, 1, 4}, {781, 317, 422, 522}),
             seen(41, {780, 328, 422, 522}, {780, 328, 420, 498}, {780, 328, 422, 522},
                  {1, 20, 1, 4}, {781, 317, 422, 522}),
             seen(53, {782, 337, 422, 522}, {780, 328, 420, 498}, {780, 328, 422, 522},
                  {1, 20, 1, 4}, {781, 317, 422, 522}),
             seen(64, {782, 337, 422, 522}, {782, 337, 420, 498}, {780, 328, 422, 522},
                  {1, 20, 1, 4}, {781, 317, 422, 522}),
             at(75, {782, 337, 420, 498}, {1, 20, 1, 4}, {781, 317, 422, 522}),
             at(228, {782, 337, 420, 498}, {1, 20, 1, 4}, {781, 317, 422, 522}),
         },
         {"ask {780, 328, 422, 522} for {0, 0, 0, 0} outer {780, 328, 422, 522}", "wait",
          "ask {782, 337, 420, 498} for {1, 20, 1, 4} outer {781, 317, 422, 522}", "wait 46",
          "wait 46", "ask {782, 337, 420, 498} for {1, 20, 1, 4} outer {781, 317, 422, 522}",
          "wait 83", "wait 225", "finish"}},
        {"kwin, margins from its own strut, the native window reported at the origin",
         {1, false},
         {0, 37, 0, 0},
         {780, 301, 422, 578},
         {
             hidden(2),
             hidden(55),
             unframed(73, {0, 0, 422, 541}, {780, 338, 422, 541}, {0, 0, 422, 541}),
             seen(90, {780, 338, 422, 541}, {780, 338, 422, 541}, {0, 0, 422, 541}, {0, 37, 0, 0},
                  {780, 319, 422, 578}),
             seen(117, {780, 356, 422, 541}, {780, 338, 422, 541}, {780, 338, 422, 541},
                  {0, 37, 0, 0}, {780, 319, 422, 578}),
             at(141, {780, 356, 422, 541}, {0, 37, 0, 0}, {780, 319, 422, 578}),
             at(273, {780, 356, 422, 541}, {0, 37, 0, 0}, {780, 319, 422, 578}),
         },
         {"ask {780, 338, 422, 541} for {0, 37, 0, 0} outer {780, 301, 422, 578}", "wait", "wait",
          "wait", "ask {780, 356, 422, 541} for {0, 37, 0, 0} outer {780, 319, 422, 578}",
          "wait 267", "wait 267", "finish"}},
        {"kwin, placed again for an owner placed again",
         {1, true},
         {0, 0, 0, 0},
         {467, 411, 345, 201},
         {
             hidden(2),
             hidden(42),
             at(57, {467, 411, 345, 201}, {0, 37, 0, 0}, {467, 375, 345, 238}),
             seen(70, {467, 411, 345, 201}, {467, 412, 345, 201}, {467, 411, 345, 201},
                  {0, 37, 0, 0}, {467, 393, 345, 238}),
             seen(85, {467, 411, 345, 201}, {467, 430, 345, 201}, {467, 430, 345, 201},
                  {0, 37, 0, 0}, {467, 393, 345, 238}),
             at(121, {467, 430, 345, 201}, {0, 37, 0, 0}, {467, 393, 345, 238}),
             hidden(267),
             hidden(279),
             at(280, {467, 430, 345, 201}, {0, 37, 0, 0}, {467, 393, 345, 238}),
         },
         {"ask {467, 411, 345, 201} for {0, 0, 0, 0} outer {467, 411, 345, 201}", "wait", "wait",
          "ask {467, 412, 345, 201} for {0, 37, 0, 0} outer {467, 375, 345, 238}",
          "ask {467, 430, 345, 201} for {0, 37, 0, 0} outer {467, 393, 345, 238}", "wait",
          "wait 271", "wait", "wait", "finish"}},
        {"kwin at a scaling of 2, the server's pixels twice the window's",
         {2, true},
         {0, 0, 0, 0},
         {179, 82, 281, 348},
         {
             hidden(1),
             seen(47, {358, 164, 562, 696}, {179, 82, 281, 348}, {179, 82, 281, 348}, {0, 19, 0, 0},
                  {179, 72, 281, 367}),
             seen(49, {358, 164, 562, 696}, {179, 91, 281, 348}, {179, 91, 281, 348}, {0, 19, 0, 0},
                  {179, 72, 281, 367}),
             seen(62, {358, 182, 562, 696}, {179, 91, 281, 348}, {179, 91, 281, 348}, {0, 19, 0, 0},
                  {179, 72, 281, 367}),
             seen(209, {358, 182, 562, 696}, {179, 91, 281, 348}, {179, 91, 281, 348},
                  {0, 19, 0, 0}, {179, 72, 281, 367}),
             seen(220, {358, 182, 562, 696}, {179, 91, 281, 348}, {179, 91, 281, 348},
                  {0, 19, 0, 0}, {179, 72, 281, 367}),
         },
         {"ask {179, 82, 281, 348} for {0, 0, 0, 0} outer {179, 82, 281, 348}", "wait",
          "ask {179, 91, 281, 348} for {0, 19, 0, 0} outer {179, 72, 281, 367}", "wait", "wait 212",
          "wait 212", "finish"}},
        {"kwin at a scaling of 2, the first frame guessed: kept on the screen, moved to its left "
         "edge, asked again until placed",
         {2, false},
         {0, 0, 0, 0},
         {460, 0, 180, 512},
         {
             hidden(17),
             seen(128, {919, 36, 360, 988}, {460, 0, 180, 512}, {0, 0, 180, 512}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(176, {1, 36, 360, 988}, {460, 18, 180, 494}, {460, 18, 180, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(227, {1, 36, 360, 988}, {460, 18, 180, 494}, {460, 18, 180, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(288, {1, 36, 360, 988}, {1, 18, 177, 494}, {1, 18, 180, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(336, {1, 36, 360, 988}, {462, 18, 177, 494}, {462, 18, 180, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(477, {919, 36, 360, 988}, {462, 18, 177, 494}, {462, 18, 177, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(526, {919, 36, 360, 988}, {460, 18, 180, 494}, {460, 18, 180, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(561, {924, 36, 354, 988}, {462, 18, 177, 494}, {462, 18, 177, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(584, {924, 36, 354, 988}, {462, 18, 177, 494}, {462, 18, 177, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
             seen(719, {924, 36, 354, 988}, {462, 18, 177, 494}, {462, 18, 177, 494}, {1, 18, 1, 0},
                  {461, 0, 179, 512}),
         },
         {"ask {460, 0, 180, 512} for {0, 0, 0, 0} outer {460, 0, 180, 512}", "wait", "wait 158",
          "wait 206", "ask {462, 18, 177, 494} for {1, 18, 1, 0} outer {461, 0, 179, 512}",
          "ask {462, 18, 177, 494} for {1, 18, 1, 0} outer {461, 0, 179, 512}",
          "ask {462, 18, 177, 494} for {1, 18, 1, 0} outer {461, 0, 179, 512}", "wait 507",
          "ask {462, 18, 177, 494} for {1, 18, 1, 0} outer {461, 0, 179, 512}", "wait 711",
          "wait 711", "finish"}},
        {"mutter at a scaling of 2: framed at its first size and place, the request dropped, asked "
         "again",
         {2, false},
         {0, 0, 0, 0},
         {460, 0, 180, 512},
         {
             hidden(10),
             hidden(40),
             hidden(57),
             seen(253, {436, 39, 844, 984}, {218, 20, 422, 492}, {218, 20, 422, 492}, {7, 26, 7, 9},
                  {467, 0, 173, 512}),
             seen(367, {436, 40, 844, 954}, {218, 20, 422, 477}, {218, 20, 422, 477}, {7, 26, 7, 9},
                  {467, 0, 173, 512}),
             seen(399, {436, 40, 844, 954}, {218, 20, 422, 477}, {218, 20, 422, 477}, {7, 26, 7, 9},
                  {467, 0, 173, 512}),
             seen(419, {948, 52, 318, 954}, {474, 26, 159, 477}, {474, 26, 159, 477}, {7, 26, 7, 9},
                  {467, 0, 173, 512}),
             seen(445, {948, 52, 318, 954}, {474, 26, 159, 477}, {474, 26, 159, 477}, {7, 26, 7, 9},
                  {467, 0, 173, 512}),
             seen(575, {948, 52, 318, 954}, {474, 26, 159, 477}, {474, 26, 159, 477}, {7, 26, 7, 9},
                  {467, 0, 173, 512}),
         },
         {"ask {460, 0, 180, 512} for {0, 0, 0, 0} outer {460, 0, 180, 512}", "wait", "wait",
          "wait", "wait 283", "wait 397",
          "ask {474, 26, 159, 477} for {7, 26, 7, 9} outer {467, 0, 173, 512}", "wait 569",
          "wait 569", "finish"}},
        {"metacity, invisible borders in the frame window: asked again, then steady",
         {1, false},
         {26, 60, 26, 29},
         {806, 278, 474, 656},
         {
             hidden(7),
             hidden(28),
             at(36, {832, 338, 422, 567}, {26, 60, 26, 29}, {806, 296, 474, 656}),
             seen(51, {832, 338, 422, 567}, {832, 356, 422, 567}, {832, 356, 422, 567},
                  {26, 60, 26, 29}, {806, 296, 474, 656}),
             at(67, {832, 356, 422, 567}, {26, 60, 26, 29}, {806, 296, 474, 656}),
             at(79, {832, 356, 422, 567}, {26, 60, 26, 29}, {806, 296, 474, 656}),
             at(236, {832, 356, 422, 567}, {26, 60, 26, 29}, {806, 296, 474, 656}),
         },
         {"ask {832, 338, 422, 567} for {26, 60, 26, 29} outer {806, 278, 474, 656}", "wait",
          "wait", "ask {832, 356, 422, 567} for {26, 60, 26, 29} outer {806, 296, 474, 656}",
          "wait 66", "wait 217", "wait 217", "finish"}},
        {"mutter, frame not announced beforehand: request carried out late",
         {1, true},
         {0, 0, 0, 0},
         {499, 338, 281, 348},
         {
             hidden(1),
             hidden(48),
             hidden(58),
             at(85, {499, 338, 281, 348}, {0, 37, 0, 0}, {499, 319, 281, 385}),
             seen(86, {499, 338, 281, 348}, {499, 356, 281, 348}, {499, 356, 281, 348},
                  {0, 37, 0, 0}, {499, 319, 281, 385}),
             at(88, {499, 356, 281, 348}, {0, 37, 0, 0}, {499, 319, 281, 385}),
         },
         {"ask {499, 338, 281, 348} for {0, 0, 0, 0} outer {499, 338, 281, 348}", "wait", "wait",
          "wait", "ask {499, 356, 281, 348} for {0, 37, 0, 0} outer {499, 319, 281, 385}", "wait",
          "wait 238"}},
        {"twm, frame reported once framed: placed again",
         {1, false},
         {2, 29, 2, 2},
         {782, 309, 428, 569},
         {
             hidden(1),
             at(6, {784, 338, 424, 538}, {2, 29, 2, 2}, {782, 322, 428, 569}),
             at(19, {784, 351, 424, 538}, {2, 29, 2, 2}, {782, 322, 428, 569}),
             at(149, {784, 351, 424, 538}, {2, 29, 2, 2}, {782, 322, 428, 569}),
             at(176, {784, 351, 424, 538}, {2, 29, 2, 2}, {782, 322, 428, 569}),
         },
         {"ask {784, 338, 424, 538} for {2, 29, 2, 2} outer {782, 309, 428, 569}", "wait",
          "ask {784, 351, 424, 538} for {2, 29, 2, 2} outer {782, 322, 428, 569}", "wait 169",
          "wait 169", "finish"}},
        {"icewm, a place of its own reported once placed: left alone",
         {1, false},
         {5, 24, 5, 5},
         {785, 310, 437, 566},
         {
             hidden(0),
             seen(18, {790, 334, 427, 537}, {790, 353, 427, 537}, {790, 353, 427, 537},
                  {5, 24, 5, 5}, {785, 310, 437, 566}),
         },
         {"ask {790, 334, 427, 537} for {5, 24, 5, 5} outer {785, 310, 437, 566}", "wait",
          "give up"}},
        {"xfwm4, frame announced beforehand: placed at once",
         {1, true},
         {5, 29, 5, 5},
         {494, 321, 291, 382},
         {
             hidden(0),
             hidden(10),
             at(20, {499, 350, 281, 348}, {5, 29, 5, 5}, {494, 321, 291, 382}),
             at(34, {499, 350, 281, 348}, {5, 29, 5, 5}, {494, 321, 291, 382}),
             at(175, {499, 350, 281, 348}, {5, 29, 5, 5}, {494, 321, 291, 382}),
         },
         {"ask {499, 350, 281, 348} for {5, 29, 5, 5} outer {494, 321, 291, 382}", "wait", "wait",
          "wait 170", "wait 170", "finish"}},
        {"no window manager: no frame, steady at once",
         {1, true},
         {0, 0, 0, 0},
         {499, 338, 281, 348},
         {
             hidden(0),
             at(8, {499, 338, 281, 348}, {0, 0, 0, 0}, {499, 338, 281, 348}),
             at(156, {499, 338, 281, 348}, {0, 0, 0, 0}, {499, 338, 281, 348}),
             at(167, {499, 338, 281, 348}, {0, 0, 0, 0}, {499, 338, 281, 348}),
         },
         {"ask {499, 338, 281, 348} for {0, 0, 0, 0} outer {499, 338, 281, 348}", "wait",
          "wait 158", "wait 158", "finish"}},
    };
    // Both slots read this same table, which is what makes an index from one valid in the other.
    return table;
}

} // namespace

// Holds no members: what a row needs is created inside the test slot, so no row can influence the
// next, whatever their order.
class PlacementDecisionTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its _data suffix and runs it before the test of the same name,
    // which is then called once for each row added here.
    void windowManagerHabits_data()
    {
        // The column carries an index rather than a Row, so Row need not be known to Qt's
        // meta-type system. Its name and type must match the QFETCH below.
        QTest::addColumn<int>("row");
        // The cast is needed: Qt Test checks each value against the column's type, and a
        // std::size_t would not match int.
        for (std::size_t i = 0; i < rows().size(); ++i)
            QTest::newRow(rows()[i].name) << int(i);
    }

    // Runs one habit from the first request to the last observation and collects the answers
    // before comparing anything, so a mismatch is judged on the whole sequence and not on a single
    // step.
    void windowManagerHabits()
    {
        QFETCH(int, row);
        // A reference into the static table; nothing is copied.
        const Row& habit = rows()[std::size_t(row)];
        // One decision for each habit, because its answers depend on its past: the first openbox
        // row hands over the same geometry at 170 and at 181 and expects a wait for the one and
        // the finish for the other.
        PlacementDecision decision(habit.window);
        // The start is answered before anything has been observed, and in each row that answer is
        // a request. It is also why the steps number one more than the observations.
        QStringList steps{described(decision.start(habit.frame, habit.outer))};
        // Each observation gets exactly one step. The loop does not stop at a finish or a give up;
        // in the table these come last in their rows, so nothing is asked of a decision that has
        // ended. Inside the loop the variable hides the helper function seen().
        for (const PlacementSeen& seen : habit.seen)
            steps.append(described(decision.next(seen)));
        // Compares the texts from described(), so a change to its wording or spacing fails the
        // rows even when the decisions are the same. An observation added without its step fails
        // too, since the lists then differ in length. Qt Test names the first index that differs:
        // index 0 is the start, and index n the n-th observation.
        QCOMPARE(steps, habit.steps);
    }
};

// Makes a main() without an application object, which is enough because the decision works on
// plain values and needs neither an event loop nor a display. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(PlacementDecisionTest)

#include "PlacementDecisionTest.moc"
