#pragma once

#include <string>

namespace runtime {

// Decimal text of a number.
std::string intToText(int value);

// Decimal digits with an optional sign, within 32 bits ("007" is 7).
// Anything else throws ConvertError "'%s' ist kein gültiger Integerwert",
// with the text cut to 60 characters and "…".
int textToInt(const std::string& text);

// The text of text's number plus delta; throws the same ConvertError when the
// text is no number, and OverflowError when the result leaves 32 bits.
std::string addToText(const std::string& text, int delta);

} // namespace runtime
