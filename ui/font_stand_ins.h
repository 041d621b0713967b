#pragma once

#include <string_view>

namespace ui {

// The free face a back end shows a layout's font in where the face itself is
// missing: one with the same widths, so that every caption keeps its place.
// A face without a stand-in is returned as it is.
std::string_view fontStandIn(std::string_view face);

} // namespace ui
