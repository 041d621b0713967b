/*
 * Looks a font face up in a fixed table by its exact, case-sensitive name. An unlisted face
 * returns as the caller's own view, so its characters must outlive the result.
 */
#include "ui/font_stand_ins.h"

#include <utility>

namespace ui {

std::string_view fontStandIn(std::string_view face)
{
    // Debian's metric-compatible faces (fonts-liberation2,
    // fonts-crosextra-carlito, fonts-urw-base35).
    static constexpr std::pair<std::string_view, std::string_view> standIns[] = {
        { "MS Sans Serif", "Liberation Sans" },
        { "Calibri", "Carlito" },
        { "Bookman Old Style", "URW Bookman" },
    };
    for (const auto& [layoutFace, standIn] : standIns)
        if (face == layoutFace)
            return standIn;
    return face;
}

} // namespace ui
