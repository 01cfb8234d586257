// SPDX-License-Identifier: MIT
// The compose tables of desktop/Compose.h through libxkbcommon, which the Linux home builds when
// the build has it; without it, the home builds desktop/ComposeNone.cpp instead.
#include "desktop/Compose.h"

#include <QByteArray>

#include <cstdlib>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace zirazez::desktop {

namespace {

struct ContextDeleter
{
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct TableDeleter
{
    void operator()(xkb_compose_table* table) const { xkb_compose_table_unref(table); }
};
struct StateDeleter
{
    void operator()(xkb_compose_state* state) const { xkb_compose_state_unref(state); }
};

// The locale whose Compose file applies, found as the C library finds LC_CTYPE's.
const char* composeLocale()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

std::unique_ptr<xkb_context, ContextDeleter> newContext()
{
    return std::unique_ptr<xkb_context, ContextDeleter>(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
}

} // namespace

bool builtWithXkbcommon()
{
    return true;
}

struct ComposeTable::State
{
    std::unique_ptr<xkb_compose_table, TableDeleter> table;
    std::unique_ptr<xkb_compose_state, StateDeleter> state;
};

namespace {

std::unique_ptr<ComposeTable::State> stateOf(xkb_compose_table* table)
{
    if (table == nullptr)
        return nullptr;
    auto state = std::make_unique<ComposeTable::State>();
    state->table.reset(table);
    state->state.reset(xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS));
    if (state->state == nullptr)
        return nullptr;
    return state;
}

} // namespace

std::unique_ptr<ComposeTable> ComposeTable::fromLocale()
{
    const auto context = newContext();
    if (context == nullptr)
        return nullptr;
    auto state = stateOf(xkb_compose_table_new_from_locale(context.get(), composeLocale(),
                                                           XKB_COMPOSE_COMPILE_NO_FLAGS));
    if (state == nullptr)
        return nullptr;
    return std::make_unique<ComposeTable>(std::move(state));
}

std::unique_ptr<ComposeTable> ComposeTable::fromText(QByteArrayView text)
{
    const auto context = newContext();
    if (context == nullptr)
        return nullptr;
    auto state = stateOf(xkb_compose_table_new_from_buffer(
        context.get(), text.data(), size_t(text.size()), "C", XKB_COMPOSE_FORMAT_TEXT_V1,
        XKB_COMPOSE_COMPILE_NO_FLAGS));
    if (state == nullptr)
        return nullptr;
    return std::make_unique<ComposeTable>(std::move(state));
}

ComposeStep ComposeTable::press(std::uint32_t keysym, Qt::KeyboardModifiers modifiers)
{
    xkb_compose_state* state = m_state->state.get();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        xkb_compose_state_reset(state);
        return {};
    }
    // Modifier keys leave a sequence as it is.
    if (xkb_compose_state_feed(state, keysym) == XKB_COMPOSE_FEED_IGNORED)
        return {};
    switch (xkb_compose_state_get_status(state)) {
    case XKB_COMPOSE_NOTHING:
        return {};
    case XKB_COMPOSE_COMPOSING:
        return {ComposeStep::Action::Hold, {}};
    case XKB_COMPOSE_COMPOSED: {
        // The size without the terminating null, which the library writes as well.
        QByteArray text(xkb_compose_state_get_utf8(state, nullptr, 0) + 1, '\0');
        xkb_compose_state_get_utf8(state, text.data(), size_t(text.size()));
        xkb_compose_state_reset(state);
        text.chop(1);
        return {ComposeStep::Action::Type, QString::fromUtf8(text)};
    }
    case XKB_COMPOSE_CANCELLED:
        // A key that no sequence continues with ends the sequence, and is typed as it is.
        xkb_compose_state_reset(state);
        return {};
    }
    return {};
}

void ComposeTable::drop()
{
    xkb_compose_state_reset(m_state->state.get());
}

bool ComposeTable::composing() const
{
    return xkb_compose_state_get_status(m_state->state.get()) == XKB_COMPOSE_COMPOSING;
}

ComposeTable::ComposeTable(std::unique_ptr<State> state) : m_state(std::move(state)) {}

ComposeTable::~ComposeTable() = default;

} // namespace zirazez::desktop
