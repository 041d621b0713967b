#pragma once

#include "app/form1.h"
#include "board/cell_index.h"
#include "fleet/afloat_colors.h"
#include "ui/color.h"

#include <array>
#include <string>

namespace testing_support {

// Everything a command may change, to compare before and after it.
struct GameState {
    std::array<ui::Color, board::kCellCount> player {};
    std::array<bool, board::kCellCount> playerEnabled {};
    std::array<ui::Color, board::kCellCount> fleet {};
    std::array<std::string, 6> counters; // Edit1..Edit6
    std::array<bool, 5> labels {}; // Label1..Label5 visible
    bool button1 = false;
    bool starten1 = false;
    bool board = false;
    std::array<int, fleet::kShipCount> afloat {};
    int lastShot = 0;
    int fleetShot = 0;
    std::string fileName;

    friend bool operator==(const GameState&, const GameState&) = default;
};

GameState captureState(const TForm1& form);
// Whether the form is in the captured state, without capturing it again.
bool isInState(const TForm1& form, const GameState& s);
// Puts the form back into a captured state, through the same setters the game
// uses, so one window can serve many runs.
void restoreState(TForm1& form, const GameState& s);

} // namespace testing_support
