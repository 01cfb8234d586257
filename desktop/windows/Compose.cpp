// SPDX-License-Identifier: MIT
// The compose tables on Windows (desktop/Compose.h): none. The keyboard layout composes dead
// keys itself, before the program gets the character, in every control alike.
#include "desktop/Compose.h"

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
