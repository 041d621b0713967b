#pragma once

#include "ui/edit.h"

namespace play {

// A counter is the decimal text of its edit field. Both throw the conversion
// error when the text is no number or cannot take delta.
void addToCounter(ui::Edit& counter, int delta);
// Checks only, so that a shot can refuse before it has changed anything.
void checkCounterTakes(const ui::Edit& counter, int delta);

} // namespace play
