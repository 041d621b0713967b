/*
 * Mouse buttons, and modifier keys as bits that add up: Shift with Alt is 5.
 */
#pragma once

namespace ui {

enum class MouseButton { Left, Right, Middle };

enum ShiftState : unsigned {
    ShiftNone = 0,
    ShiftShift = 1,
    ShiftCtrl = 2,
    ShiftAlt = 4,
};

} // namespace ui
