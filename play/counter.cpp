#include "play/counter.h"

#include "runtime/convert.h"

namespace play {

void addToCounter(ui::Edit& counter, int delta)
{
    counter.setText(runtime::addToText(counter.text(), delta));
}

void checkCounterTakes(const ui::Edit& counter, int delta)
{
    (void)runtime::addToText(counter.text(), delta);
}

} // namespace play
