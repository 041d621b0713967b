#pragma once

#include "ui/control.h"

class QWidget;

namespace ui {
class CellGrid;
} // namespace ui

namespace ui::qt {

// Lets screen readers see what the containers paint: their labels, and a
// cell grid as a table of cells. Costs nothing until a screen reader asks.
void installAccessibility();

// A graphic child of a container changed; tells a screen reader when it
// listens and the change is one it would say.
void accessibleChildChanged(QWidget& container, const ui::Control& child, ui::Property property);

// The cursor's cell of a grid is where a screen reader's focus is.
void accessibleCursorFocus(QWidget& container, const ui::CellGrid& grid);

} // namespace ui::qt
