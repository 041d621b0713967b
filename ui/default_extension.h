#pragma once

#include "ui/file_dialog_rules.h"

#include <string>

namespace ui {

// The file name a dialog hands back for a typed one: completed with "." +
// extension unless its last path component ends in a real extension, a part
// after the last dot that holds a letter. "Brief 22.12.2026" and
// "brief." are completed; "brief.dat" and "Brief.TXT" stay as typed.
// Folders end as `style` writes them: Windows with either slash, and a drive
// with a colon.
std::string withDefaultExtension(
    const std::string& name, const std::string& extension, PathStyle style = kNativePathStyle);

} // namespace ui
