#pragma once

namespace ui::qt {

// Sets up Qt (German texts, fonts) and installs the Qt desktop.
int runApplication(int argc, char** argv);

} // namespace ui::qt
