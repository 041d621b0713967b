#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QScreen;

namespace ui::qt {

// An output as the compositor shows it: its place and size in the logical
// pixels windows are laid out in, and its size in its own pixels.
struct WaylandOutput {
    QRect logical;
    QSize pixels;
};

// Each output of the Wayland compositor the program runs on, read on a
// connection of its own (xdg-output and wl_output's current mode): Qt 6.4
// tells a screen's logical size and the whole scale it draws at, but not
// the output's pixels, so not a fractional scale. None where no compositor
// answers or it lacks xdg-output.
std::vector<WaylandOutput> waylandOutputs();

// The output a screen shows, from the outputs read once, and read again for
// a screen whose place and size were not among them; none off Wayland.
const WaylandOutput* waylandOutputOf(const QScreen* screen);

// ui::outputStep and ui::outputPerDevicePixel of a screen: 1 off Wayland,
// where Qt draws at the screen's own scale.
int outputStepOf(const QScreen* screen);
double outputPerDevicePixelOf(const QScreen* screen);

} // namespace ui::qt
