// Gives a headless wlroots compositor's seat a pointer, which it has none of
// without input devices, so that `swaymsg seat seat0 cursor ...` can move and
// press it. Prints "ready" once the pointer exists and keeps it until its
// standard input closes.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

static struct wl_seat* seat;
static struct zwlr_virtual_pointer_manager_v1* manager;

// Runs once per global during a roundtrip. The first seat wins and later ones are ignored; version
// 1 of each interface is enough for the requests made here.
static void announced(void* data, struct wl_registry* registry, uint32_t name,
    const char* interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void removed(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener listener = { announced, removed };

int main(void)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland compositor to connect to\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    // The globals are announced before this returns, so a manager still null afterwards means the
    // compositor has none.
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "the compositor offers no zwlr_virtual_pointer_manager_v1\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer
        = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    // Waits until the compositor has handled the creation, so that "ready" is not printed too
    // early. The flush matters because standard output is buffered in blocks when it goes to a
    // pipe.
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    struct pollfd fds[2] = { { wl_display_get_fd(display), POLLIN, 0 }, { 0, POLLIN, 0 } };
    for (;;) {
        // Requests still queued must go out before the wait, which has no time limit.
        wl_display_flush(display);
        if (poll(fds, 2, -1) < 0)
            break;
        // A closed input shows up as a hang-up or as a read of 0 bytes; whatever else arrives is
        // thrown away.
        if (fds[1].revents) {
            char buffer[64];
            if (read(0, buffer, sizeof buffer) <= 0)
                break;
        }
        // Events waiting to be read come before a hang-up reported together with them.
        if (fds[0].revents & POLLIN) {
            if (wl_display_dispatch(display) < 0)
                break;
        } else if (fds[0].revents) {
            break;
        }
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    if (seat)
        wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    // Gets the destroy requests handled before the connection goes.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
