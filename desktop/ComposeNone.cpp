// SPDX-License-Identifier: MIT
// The compose tables of desktop/Compose.h where the program has none: on Windows, whose keyboard
// layout composes dead keys itself, before the program gets the character, in every control
// alike; and in a Linux build without libxkbcommon, whose formula box leaves dead keys and
// Compose sequences out. No table is ever made, so a control's composer passes every key on.
#include "desktop/Compose.h"

#include <utility>

namespace zirazez::desktop {

bool builtWithXkbcommon()
{
    return false;
}

struct ComposeTable::State
{};

std::unique_ptr<ComposeTable> ComposeTable::fromLocale()
{
    return nullptr;
}

std::unique_ptr<ComposeTable> ComposeTable::fromText(QByteArrayView)
{
    return nullptr;
}

ComposeStep ComposeTable::press(std::uint32_t, Qt::KeyboardModifiers)
{
    return {};
}

void ComposeTable::drop() {}

bool ComposeTable::composing() const
{
    return false;
}

ComposeTable::ComposeTable(std::unique_ptr<State> state) : m_state(std::move(state)) {}

ComposeTable::~ComposeTable() = default;

} // namespace zirazez::desktop
