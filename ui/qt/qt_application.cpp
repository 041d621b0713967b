/*
 * Returns status 0 without reading either of its two arguments.
 */
#include "ui/qt/qt_application.h"

namespace ui::qt {
int runApplication(int, char**) { return 0; }
} // namespace ui::qt
