/*
 * Counts in the text of edit fields; a shot checks each counter it will change before it adds to
 * the first.
 */
#include "play/counter.h"

#include "runtime/convert.h"
#include "runtime/error.h"

#include <string>

namespace play {

void addToCounter(ui::Edit& counter, int delta)
{
    counter.setText(runtime::addToText(counter.text(), delta));
}

void checkCounterTakes(const ui::Edit& counter, const ui::StaticText& caption, int delta)
{
    try {
        (void)runtime::addToText(counter.text(), delta);
    } catch (const runtime::OverflowError&) {
        std::string name = caption.caption();
        if (!name.empty() && name.back() == ':')
            name.pop_back();
        // textToInt cannot throw here: the overflow arose only after the same text had converted.
        throw runtime::Error("Der Zähler „" + name + "“ steht bei "
            + runtime::intToText(runtime::textToInt(counter.text()))
            + " und kann nicht weiter zählen");
    }
}

} // namespace play
