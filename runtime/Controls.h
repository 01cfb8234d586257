// SPDX-License-Identifier: MIT
#pragma once

// A window's controls, built from the window's layout table.
//
// Each window describes its controls in a constexpr table, one row per control: its name (and
// index, for an element of a control array), its kind, the control it sits in, its rectangle
// in twips, its caption, font, tab position, ground, tool tip and the command its Click runs.
// buildControls makes them in the table's order, so a control made later lies in front of the
// ones before it, and a container comes before what it holds. The window then reaches each
// control it works with by name; a control that its table lacks stops the program at once, in
// every build, rather than leaving the window with a null control.

#include "runtime/Fonts.h"
#include "runtime/Twips.h"

#include <QAnyStringView>
#include <QColor>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <span>

class QPushButton;

namespace zirazez::runtime {

class Form;
struct Control;

// How a row makes its control: the widget of that kind in the parent, set up as the row says,
// and made the window's default or cancel button where it is one. A window adds kinds of its
// own beside the common ones below.
using Kind = QWidget* (*)(Form& window, QWidget& parent, const Control& row);

// What a control's Click runs: one of the window's commands, given the control's index when
// the control is an element of a control array. None when it is null.
using Command = void (*)(Form& window, int index);

namespace detail {

template <class>
struct CommandOf;

template <class W>
struct CommandOf<void (W::*)()>
{
    using Window = W;
    static constexpr bool Indexed = false;
};

template <class W>
struct CommandOf<void (W::*)(int)>
{
    using Window = W;
    static constexpr bool Indexed = true;
};

} // namespace detail

// The command that runs the window's member function, `click<&FormX::CmdY_Click>`: one that
// takes the control's index for an element of a control array, or one without it.
template <auto Member>
inline constexpr Command click = [](Form& window, int index) {
    using Of = detail::CommandOf<decltype(Member)>;
    auto& owner = static_cast<typename Of::Window&>(window);
    if constexpr (Of::Indexed) {
        (owner.*Member)(index);
    } else {
        Q_UNUSED(index);
        (owner.*Member)();
    }
};

enum class TabStop { No, Yes };

// A face of the gothic family at a size and weight; 0 points stands for the window's font.
struct Font
{
    double points = 0;
    FontWeight weight = FontWeight::Normal;
};

inline constexpr Font WindowFont{};

// The index of a control that is no element of a control array.
inline constexpr int NoIndex = -1;

// A control's ground: its own colour, which keeps dark text on it whatever the desktop's
// colours, or the system's.
inline constexpr QRgb SystemGround = 0;

// One control as the layout describes it. The parent is the window's client area when none is
// named, and the rectangle is counted from the parent's client area.
struct Control
{
    QStringView name;
    int index;
    Kind kind;
    QStringView parent;
    Twips rect;
    QStringView caption;
    Font font;
    int tabIndex;
    TabStop tabStop;
    QRgb ground;
    QStringView toolTip;
    Command command;
};

// The control's object name: its name, with the index for an element of a control array.
QString controlName(const Control& row);

namespace detail {

constexpr bool sameName(QStringView one, QStringView other)
{
    if (one.size() != other.size())
        return false;
    for (qsizetype i = 0; i < one.size(); ++i) {
        if (one[i] != other[i])
            return false;
    }
    return true;
}

} // namespace detail

// The number of elements of the control array of that name in the table, none for a control
// that is no array: its rows must have the indices 0, 1, 2, ... each once, in any order, or
// the count does not compile.
consteval int elementCount(std::span<const Control> layout, QStringView name)
{
    int count = 0;
    for (const Control& row : layout) {
        if (detail::sameName(row.name, name) && row.index != NoIndex)
            ++count;
    }
    for (int index = 0; index < count; ++index) {
        int rows = 0;
        for (const Control& row : layout) {
            if (detail::sameName(row.name, name) && row.index == index)
                ++rows;
        }
        if (rows != 1)
            throw "a control array's indices must be 0, 1, 2, ... each once";
    }
    return count;
}

// Builds the controls of the table in the client area, in the table's order. Each control
// gets its object name, its rectangle, its font where it differs from the one it inherits,
// its tool tip, and the name that assistive technology reads: the tool tip, else the caption;
// a label without a tool tip is read by the caption it shows at the time, so it gets no fixed
// name. The focus chain follows the tab positions, and each command is connected to its
// control's Click.
void buildControls(Form& window, QWidget& client, std::span<const Control> layout);

// Fixes the size of the client area in twips, so that the user cannot resize the window, and
// takes the maximise button off the window.
void fixClientSize(QWidget& client, int width, int height);

// Stops the program: the client area has no control of that name and type.
[[noreturn]] void missingControl(const QWidget& client, QAnyStringView name);

// The control of that name among the ones built in the client area; the program stops where
// there is none of that type. The name is only looked up, so it is taken as a view: the control
// returned belongs to the client area, never to the name.
template <class T>
T& built(const QWidget& client, QAnyStringView name)
{
    T* found = client.findChild<T*>(name.toString());
    if (found == nullptr)
        missingControl(client, name);
    return *found;
}

// The common kinds of control. A label shows its caption as plain text from its top left; a
// button is a command button, which takes the focus from the keyboard only at a tab stop; the
// default and cancel buttons are the ones Return and Escape press; a frame is a group box
// titled by the caption.
QWidget* makeLabel(Form& window, QWidget& parent, const Control& row);
QWidget* makeButton(Form& window, QWidget& parent, const Control& row);
QWidget* makeDefaultButton(Form& window, QWidget& parent, const Control& row);
QWidget* makeCancelButton(Form& window, QWidget& parent, const Control& row);
QWidget* makeFrame(Form& window, QWidget& parent, const Control& row);

inline constexpr Kind Label = &makeLabel;
inline constexpr Kind Button = &makeButton;
inline constexpr Kind DefaultButton = &makeDefaultButton;
inline constexpr Kind CancelButton = &makeCancelButton;
inline constexpr Kind Frame = &makeFrame;

// The command button of a row, for a window's own kinds of button.
QPushButton* makePushButton(QWidget& parent, const Control& row);

} // namespace zirazez::runtime
