#pragma once

#include <string>
#include <string_view>

namespace ui {

// A caption's access key is the letter after a single '&'; "&&" stands for
// one ampersand. Captions are UTF-8.

// The caption as it reads: "S&chließen" is "Schließen".
std::string withoutMnemonic(std::string_view caption);

// The caption as it reads, cut round its access key's letter, for a back end
// that marks that letter itself: "S&chließen" is "S", "c", "hließen". Without
// an access key, all of it is `before`.
struct MnemonicParts {
    std::string before;
    std::string key;
    std::string after;
};
MnemonicParts mnemonicParts(std::string_view caption);

// The access key in upper case, as a code point, or 0 for none.
char32_t mnemonicOf(std::string_view caption);

// A typed letter in upper case: ASCII and the Latin-1 letters (ä, ö, ü...),
// which every German keyboard has.
char32_t upperKey(char32_t key);

} // namespace ui
