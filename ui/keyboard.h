#pragma once

#include "ui/cell_grid.h"
#include "ui/key.h"

#include <optional>
#include <span>
#include <vector>

namespace ui {

class Control;

// The focus and the keys of a window, once for every back end: a back end
// hands in the key and the control that has the focus, and does what it
// learns.

// The window a control is in: its topmost container.
const Control& rootOf(const Control& control);

// Whether the Tab cycle has a place for the control, whether input can reach
// it now or not: a push button, an edit or a memo with a tab order, and a
// container with a cell grid and a tab order. A tool button never takes the
// focus from where the user is.
bool hasTabPlace(const Control& control);
// Whether it is a stop of the cycle now: it has a place and is reachable.
bool isFocusStop(const Control& control);

// The controls with a place in the cycle of `root`'s window, in their order:
// siblings by their tab order, those without one last as made, a container
// with a cell grid before anything inside it. A back end with a focus chain
// of its own mirrors this one.
std::vector<Control*> tabPlaces(const Control& root);
// Those of them that are stops now.
std::vector<Control*> focusStops(const Control& root);
// Where Tab (+1) or Shift+Tab (-1) goes from `focused`, wrapping; from no
// stop, to the first or the last. nullptr when there is no stop.
Control* nextStop(const Control& root, const Control* focused, int direction);

enum class InputSource { Mouse, Keyboard };

// Where the focus goes once a command has disabled `disabled`, which had it;
// `before` are the stops from before the command. After the mouse no control
// takes it (nullptr: the window's client area), so that a key pressed next
// does nothing by surprise. After a key: the control it names, else the
// next stop of the cycle from before that is still a stop, else the first.
Control* focusAfterDisabled(const Control& root, const Control& disabled,
    const std::vector<Control*>& before, InputSource by);

enum class ZoomCommand { In, Out, Fit };

// A zoom key, pressed with Ctrl; the keypad's keys count as the same.
struct ZoomKey {
    Key key;
    ZoomCommand command;
};
std::span<const ZoomKey> zoomKeys();

// What a key does in a window.
struct KeyAction {
    enum class Kind {
        // Not a key of the window's: the native control or menu takes it.
        None,
        // Taken, and nothing happens.
        Swallow,
        Focus,
        // A click on `control`, from the keyboard.
        Press,
        // `step` of the cell grid of `control`.
        GridStep,
        // A press of the cell under the cursor of the grid of `control`.
        PressCell,
        Zoom,
    };
    Kind kind = Kind::None;
    Control* control = nullptr;
    CellGrid::Step step = CellGrid::Step::Left;
    ZoomCommand zoom = ZoomCommand::Fit;

    bool operator==(const KeyAction&) const = default;
};

// What `key` does in the window of `root` while `focused` has the focus
// (nullptr for none).
KeyAction keyAction(const Control& root, Control* focused, const KeyPress& key);

// The buttons of a box, each its answer.
enum class BoxAnswer { Ok, Yes, No, Cancel };

// Return gives the focused button's answer, else the box's default, its
// first button; Escape and the close box give its cancel answer: Cancel, else
// No, else its last button (the only one of a message). A box without
// buttons is cancelled. Other keys answer nothing.
BoxAnswer boxDefault(std::span<const BoxAnswer> buttons);
BoxAnswer boxCancel(std::span<const BoxAnswer> buttons);
std::optional<BoxAnswer> boxAnswerFor(std::span<const BoxAnswer> buttons, const KeyPress& key,
    std::optional<BoxAnswer> focused = std::nullopt);

} // namespace ui
