// SPDX-License-Identifier: MIT
#pragma once

// Dead keys and Compose (Multi_key) sequences for a control that takes no input method.
//
// Qt composes these keys in its compose input context, which works only in a control that
// takes input-method text; a control that refuses input methods would get the dead key's
// empty press and then the next key as typed (a German `^` and Space give a bare space). The
// composer gives such a control the same keys as any text box of the desktop: it reads the
// desktop's own compose tables through libxkbcommon (the user's XCompose file, else the
// locale's Compose file, as the locale variables name it), follows each key typed into the
// control by its keysym, which the X11 and Wayland platforms of Qt both report as the key
// event's native virtual key, holds back the keys of a sequence and types the text it
// composes. A sequence that a command interrupts (Enter, an access key, a click, the focus
// leaving the control) is dropped.
//
// ComposeTable is the decision alone, over keysyms, with no events; the driver is
// composeKeysIn(). In a build without libxkbcommon neither composes anything.

#include <QByteArrayView>
#include <QString>
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <memory>

class QWidget;

namespace zirazez::runtime {

class Form;

// Whether the build has libxkbcommon, and so composes at all.
bool builtWithXkbcommon();

// What a key press does, given the sequence typed so far.
struct ComposeStep
{
    enum class Action {
        // The key is not part of a sequence, or ends one that no sequence continues with
        // (which is dropped), or is a command: the control gets it as typed.
        PassOn,
        // The key begins or continues a sequence: the control does not get it.
        Hold,
        // The key ends a sequence: the control gets the text instead of the key.
        Type,
    };
    Action action = Action::PassOn;
    QString text;
};

class ComposeTable
{
public:
    // The table that the desktop's text boxes use: the user's XCompose file when there is
    // one, else the Compose file of the locale named by LC_ALL, LC_CTYPE or LANG. None when
    // the build has no libxkbcommon or no table can be read.
    static std::unique_ptr<ComposeTable> fromLocale();
    // A table from text in the Compose file format; none when it cannot be read.
    static std::unique_ptr<ComposeTable> fromText(QByteArrayView text);
    ~ComposeTable();

    ComposeTable(const ComposeTable&) = delete;
    ComposeTable& operator=(const ComposeTable&) = delete;

    // The next key press, by its keysym and the modifiers held. A key held with Ctrl, Alt or
    // Meta is a command (an access key, Ctrl+A), which drops the sequence and is passed on.
    ComposeStep press(std::uint32_t keysym, Qt::KeyboardModifiers modifiers = {});
    // Drops the sequence typed so far.
    void drop();
    bool composing() const;

    // The library's table and the sequence typed so far.
    struct State;
    explicit ComposeTable(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> m_state;
};

// Composes the keys typed into the widget, a control of the window, with the desktop's compose
// table, read when the first key arrives. Does nothing in a build without libxkbcommon, or
// when there is no table.
//
// The window hands the composer its events before it looks at a key itself
// (Form::watchEvents), so that Enter or an access key typed in the middle of a sequence, which
// the window takes as a command, ends the sequence as well.
void composeKeysIn(Form& window, QWidget& widget);

} // namespace zirazez::runtime
