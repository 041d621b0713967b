#pragma once

class TForm1;

namespace ui {
class Memo;
}

namespace savegame {

// Appends the game's 4,064 lines to the emptied buffer. Changes nothing in
// the game.
void writeGame(const TForm1& form, ui::Memo& buffer);

} // namespace savegame
