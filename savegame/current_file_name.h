#pragma once

#include <string>

// The file the game was last saved to through the dialog or opened from;
// empty when there is none.
extern std::string CurrentFileName;
