#pragma once

namespace ui {
class Desktop;
} // namespace ui

// Runs the game on a desktop until its window closes: the one window,
// Form1, made, run and released before the desktop goes. Every program
// entry does only this once its back end is up.
void runGame(ui::Desktop& desktop);
