// SPDX-License-Identifier: MIT
#pragma once

// The desktop's compose tables: dead keys and Compose (Multi_key) sequences, over keysyms.
//
// Qt composes these keys in its compose input context, which works only in a control that
// takes input-method text. ComposeTable gives the composer of a control that refuses input
// methods (runtime/Composer.h) the same sequences as any text box of the desktop: it reads the
// desktop's own compose tables through libxkbcommon (the user's XCompose file, else the
// locale's Compose file, as the locale variables name it) and says, key by key, which keys a
// sequence holds back and what text it composes. It is the decision alone, over keysyms, with
// no events. The Linux desktop's home builds it on libxkbcommon; in a build without
// libxkbcommon it composes nothing.

#include <QByteArrayView>
#include <QString>
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <memory>

namespace zirazez::desktop {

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

} // namespace zirazez::desktop
