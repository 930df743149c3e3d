// Gives a headless wlroots compositor a pointer: a virtual pointer device
// (wlr-virtual-pointer-unstable-v1) on its seat. Headless sway has no input devices, so its seat
// has no pointer and "seat seat0 cursor ..." moves a cursor that no client hears; with this device
// the tests drive sway's own pointer. Prints "ready" once the device is there, and keeps it until
// the compositor goes or a signal ends the program.

#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

// The two interfaces of the protocol, as its XML describes them (no
// generated code: the XML is not packaged here).
const wl_interface* const NoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface VirtualPointer;
const wl_interface* const CreateTypes[] = {&wl_seat_interface, &VirtualPointer};
const wl_message ManagerRequests[] = {
    {"create_virtual_pointer", "?on", const_cast<const wl_interface**>(CreateTypes)},
    {"destroy", "", const_cast<const wl_interface**>(NoTypes)}};
const wl_interface Manager = {"zwlr_virtual_pointer_manager_v1", 1, 2, ManagerRequests, 0, nullptr};
const wl_message PointerRequests[] = {
    {"motion", "uff", const_cast<const wl_interface**>(NoTypes)},
    {"motion_absolute", "uuuuu", const_cast<const wl_interface**>(NoTypes)},
    {"button", "uuu", const_cast<const wl_interface**>(NoTypes)},
    {"axis", "uuf", const_cast<const wl_interface**>(NoTypes)},
    {"frame", "", const_cast<const wl_interface**>(NoTypes)},
    {"axis_source", "u", const_cast<const wl_interface**>(NoTypes)},
    {"axis_stop", "uu", const_cast<const wl_interface**>(NoTypes)},
    {"axis_discrete", "uufi", const_cast<const wl_interface**>(NoTypes)},
    {"destroy", "", const_cast<const wl_interface**>(NoTypes)}};
const wl_interface VirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9, PointerRequests, 0, nullptr};
constexpr uint32_t CreateVirtualPointer = 0;

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& g = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g.seat) {
        g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, Manager.name) == 0 && !g.manager) {
        g.manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &Manager, 1));
    }
}

void GlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {Global, GlobalRemoved};

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_flags(g.manager, CreateVirtualPointer, &VirtualPointer, 1,
                                               0, g.seat, nullptr);
    if (!pointer || wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "virtual_pointer: the pointer was refused\n");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    // The device lives as long as the connection.
    while (wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
