#pragma once

class TForm1;

namespace ui {
class Memo;
}

namespace savegame {

// Restores the game from a loaded saved game and returns true, or returns
// false without touching anything when the lines are not a complete saved
// game. Shows no message.
bool readGame(TForm1& form, const ui::Memo& buffer);

} // namespace savegame
