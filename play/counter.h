#pragma once

#include "ui/edit.h"
#include "ui/static_text.h"

namespace play {

// A counter is the decimal text of its edit field. Both throw the conversion
// error when the text is no number.
void addToCounter(ui::Edit& counter, int delta);
// Checks only, so that a shot can refuse before it has changed anything. A
// counter at the end of 32 bits holds a good number that cannot count on,
// and the error says so, naming the counter by its caption.
void checkCounterTakes(const ui::Edit& counter, const ui::StaticText& caption, int delta);

} // namespace play
