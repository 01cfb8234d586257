// SPDX-License-Identifier: MIT
// The bell module (BellModule.h): the compositor's bell where the compositor offers it, else the
// sound theme's. Only the program's main thread calls it, as Services::beep runs there.
#include "desktop/linux/BellModule.h"

#if ZIRAZEZ_HAVE_SYSTEM_BELL
#include "xdg-system-bell-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>
#endif

#if ZIRAZEZ_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace {

#if ZIRAZEZ_HAVE_SYSTEM_BELL
// The compositor's xdg_system_bell_v1, bound once through a registry of the module's own; null
// where the compositor does not offer it. The registry's events go to an event queue of the
// module's own, so that the round trip that waits for them leaves Qt's queue, and the thread
// that reads it, alone. The bell has no events; its queue stays with it.
xdg_system_bell_v1* bindSystemBell(wl_display* display)
{
    wl_event_queue* queue = wl_display_create_queue(display);
    if (queue == nullptr)
        return nullptr;
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (wrapper == nullptr) {
        wl_event_queue_destroy(queue);
        return nullptr;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);

    xdg_system_bell_v1* bell = nullptr;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
            auto* found = static_cast<xdg_system_bell_v1**>(data);
            if (*found == nullptr &&
                std::strcmp(interface, xdg_system_bell_v1_interface.name) == 0) {
                *found = static_cast<xdg_system_bell_v1*>(
                    wl_registry_bind(registry, name, &xdg_system_bell_v1_interface, 1));
            }
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, &bell);
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    wl_registry_destroy(registry);
    if (!answered && bell != nullptr) {
        xdg_system_bell_v1_destroy(bell);
        bell = nullptr;
    }
    if (bell == nullptr)
        wl_event_queue_destroy(queue);
    return bell;
}

// Rings the compositor's bell; false where it offers none.
bool ringSystemBell(wl_display* display, wl_surface* surface)
{
    static xdg_system_bell_v1* const bell = bindSystemBell(display);
    if (bell == nullptr)
        return false;
    xdg_system_bell_v1_ring(bell, surface);
    wl_display_flush(display);
    return true;
}
#endif

#if ZIRAZEZ_HAVE_CANBERRA
// Plays the sound theme's bell, the event "bell" (the theme's bell.oga in the freedesktop
// theme), as an event sound: the sound server plays it at the volume the desktop sets for
// event sounds. The context is made at the first sound and kept, with its connection to the
// sound server, as the sound plays on after the call. Each sound is streamed from the theme's
// file: canberra's cache of the sound in the server fails on PulseAudio.
void playSoundTheme(const char* name, const char* id)
{
    static ca_context* const context = [name, id] {
        ca_context* made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return static_cast<ca_context*>(nullptr);
        if (*name != '\0')
            ca_context_change_props(made, CA_PROP_APPLICATION_NAME, name, nullptr);
        if (*id != '\0')
            ca_context_change_props(made, CA_PROP_APPLICATION_ID, id, CA_PROP_APPLICATION_ICON_NAME,
                                    id, nullptr);
        return made;
    }();
    if (context == nullptr)
        return;
    ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Bell",
                    nullptr);
}
#endif

} // namespace

extern "C" void zirazez_ring_bell(void* display, void* surface, const char* name, const char* id)
{
#if ZIRAZEZ_HAVE_SYSTEM_BELL
    if (display != nullptr &&
        ringSystemBell(static_cast<wl_display*>(display), static_cast<wl_surface*>(surface)))
        return;
#else
    (void)display;
    (void)surface;
#endif
#if ZIRAZEZ_HAVE_CANBERRA
    playSoundTheme(name, id);
#else
    (void)name;
    (void)id;
#endif
}
