// SPDX-License-Identifier: MIT
#pragma once

// The bell module, modules/zirazez-bell.so beside the program: the bell on native Wayland
// (desktop/Bell.h), in a library of its own that the program loads at its first bell there. It
// holds the compositor's bell (xdg-system-bell-v1 through libwayland-client) and the sound theme's
// bell (libcanberra), as the build found their libraries. Its one function is found by name.

extern "C" {

// Rings the bell on native Wayland: the compositor's, where the build has it, `display` is
// Qt's wl_display and the compositor offers xdg_system_bell_v1; else the sound theme's "bell"
// event, where the build has libcanberra. `surface` is the wl_surface of the window the bell
// is for, or null; `name` and `id` are the program's name and desktop id, which the sound
// server shows for the sound. The compositor is asked for its bell at the first call only,
// and the sound server connected to at the first sound: the first bell waits for one round
// trip to the compositor and, where it plays the sound theme's, for the sound server.
[[gnu::visibility("default")]] void zirazez_ring_bell(void* display, void* surface,
                                                      const char* name, const char* id);
}

namespace zirazez::desktop {

using RingBellFunction = decltype(&zirazez_ring_bell);
inline constexpr char RingBellName[] = "zirazez_ring_bell";

} // namespace zirazez::desktop
