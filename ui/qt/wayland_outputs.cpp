/*
 * Finds out how many real pixels each Wayland output has for the logical area it covers, and
 * derives a screen's scale figures from that. A separate connection is opened, the registry's
 * globals are bound in a first round trip, and a second one brings the modes and logical geometry
 * into the records. The result is kept in a static list, in which a QScreen is looked up by its
 * exact logical rectangle. Without a match the scale figures are 1.
 */
#include "ui/qt/wayland_outputs.h"

#include "ui/qt/zoom.h"
#include "ui/zoom_controller.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <memory>
#include <wayland-client.h>

namespace ui::qt {

namespace {

// Filled piecemeal by the listeners, which receive its address as their data. Both sizes start out
// invalid, which later tells whether their events arrived.
struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    QSize mode;
    bool turned = false;
    QPoint position;
    QSize logical;
};

// The outputs are held by pointer so that their addresses stay put while the vector grows.
struct Globals {
    std::vector<std::unique_ptr<Output>> outputs;
    zxdg_output_manager_v1* manager = nullptr;
};

void geometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
    const char*, int32_t transform)
{
    // A quarter turn either way swaps the mode's sides on the screen.
    static_cast<Output*>(data)->turned = transform % 2 == 1;
}

void mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    // An output may announce several modes; only the current one counts.
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output*>(data)->mode = QSize(width, height);
}

// The empty handlers are needed: libwayland aborts on an event whose listener entry is null.
void outputDone(void*, wl_output*)
{
}
void outputScale(void*, wl_output*, int32_t)
{
}
void outputText(void*, wl_output*, const char*)
{
}

const wl_output_listener outputListener { geometry, mode, outputDone, outputScale, outputText,
    outputText };

void logicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
{
    static_cast<Output*>(data)->position = QPoint(x, y);
}

void logicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height)
{
    static_cast<Output*>(data)->logical = QSize(width, height);
}

void xdgDone(void*, zxdg_output_v1*)
{
}
void xdgText(void*, zxdg_output_v1*, const char*)
{
}

const zxdg_output_v1_listener xdgListener { logicalPosition, logicalSize, xdgDone, xdgText,
    xdgText };

void global(
    void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<Output>();
        // Binding a version above the advertised one is a protocol error, hence the minimum; a
        // compositor offering 4 is bound at 2.
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        wl_output_add_listener(output->output, &outputListener, output.get());
        globals->outputs.push_back(std::move(output));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 1));
    }
}

void globalRemove(void*, wl_registry*, uint32_t)
{
}

const wl_registry_listener registryListener { global, globalRemove };

} // namespace

std::vector<WaylandOutput> waylandOutputs()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return {};
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // The manager may be announced after some outputs, so xdg outputs are requested only once this
    // round trip has delivered all the globals.
    wl_display_roundtrip(display);
    if (globals.manager)
        for (auto& o : globals.outputs) {
            o->xdg = zxdg_output_manager_v1_get_xdg_output(globals.manager, o->output);
            zxdg_output_v1_add_listener(o->xdg, &xdgListener, o.get());
        }
    // The outputs' modes, and their logical places and sizes.
    wl_display_roundtrip(display);
    std::vector<WaylandOutput> found;
    for (auto& o : globals.outputs) {
        // An output missing either size is left out. A 1920 by 1080 mode with transform 1 is
        // reported as 1080 by 1920.
        if (globals.manager && o->logical.isValid() && o->mode.isValid())
            found.push_back(
                { QRect(o->position, o->logical), o->turned ? o->mode.transposed() : o->mode });
        // Proxies are destroyed before the connection they belong to is closed.
        if (o->xdg)
            zxdg_output_v1_destroy(o->xdg);
        wl_output_destroy(o->output);
    }
    if (globals.manager)
        zxdg_output_manager_v1_destroy(globals.manager);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return found;
}

const WaylandOutput* waylandOutputOf(const QScreen* screen)
{
    // Evaluated on the first call, so the QGuiApplication must exist by then.
    static const bool wayland
        = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // Read once, and again for a place and size not read before: a new
    // output, or one scaled anew.
    static std::vector<WaylandOutput> outputs;
    static std::vector<QRect> read;
    if (!wayland || !screen)
        return nullptr;
    const QRect geometry = screen->geometry();
    auto find = [&]() -> const WaylandOutput* {
        for (const WaylandOutput& o : outputs)
            if (o.logical == geometry)
                return &o;
        return nullptr;
    };
    if (const WaylandOutput* o = find())
        return o;
    // A rectangle that already caused a read and still has no match does not open another
    // connection on each call.
    if (std::find(read.begin(), read.end(), geometry) != read.end())
        return nullptr;
    read.push_back(geometry);
    // Replaces the whole list, so pointers returned earlier must not be kept across calls.
    outputs = waylandOutputs();
    return find();
}

int outputStepOf(const QScreen* screen)
{
    // A null screen yields no output, so it is not dereferenced below.
    const WaylandOutput* o = waylandOutputOf(screen);
    return o
        ? ui::outputStep(toSize(o->pixels), toSize(o->logical.size()), screen->devicePixelRatio())
        : 1;
}

double outputPerDevicePixelOf(const QScreen* screen)
{
    const WaylandOutput* o = waylandOutputOf(screen);
    return o ? ui::outputPerDevicePixel(
               toSize(o->pixels), toSize(o->logical.size()), screen->devicePixelRatio())
             : 1;
}

} // namespace ui::qt
