#pragma once

// What screen readers see, or the same hooks doing nothing while the
// accessibility tree is not part of the build.
#if __has_include("ui/win32/accessibility.h")
#include "ui/win32/accessibility.h"
#else
#include "ui/win32/accessibility_stub.h"
#endif
