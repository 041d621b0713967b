#pragma once

namespace ui {

// The keys the window's rules know; a back end turns its own codes into
// these and every other key into Other.
enum class Key {
    Other,
    Tab,
    // Return and the keypad's Enter.
    Return,
    Escape,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    // The key that types '+', the main one or the keypad's.
    Plus,
    // The key that types '=', Plus shifted on many layouts.
    Equal,
    Minus,
    Zero,
};

// One key as pressed, before any control takes it.
struct KeyPress {
    Key key = Key::Other;
    // What the key types without Shift and Ctrl, for access keys; 0 for none.
    char32_t character = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // The Windows or Super key.
    bool meta = false;
    bool keypad = false;
    // Sent again because the key is held down.
    bool autoRepeat = false;
};

} // namespace ui
