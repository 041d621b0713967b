#pragma once

#include "ui/accessibility.h"
#include "ui/control.h"

#include <QAccessible>

class QWidget;

namespace ui {
class CellGrid;
} // namespace ui

namespace ui::qt {

// Lets screen readers see what the containers paint: their labels, and a
// cell grid as a table of cells. Costs nothing until a screen reader asks.
void installAccessibility();

// What Qt says an object of the model is. Qt's own widgets (buttons, text
// fields, the window and its menus) say it themselves; these are what they
// must say.
QAccessible::Role toQtRole(const ui::AccessibleNode& node);
QAccessible::State toQtState(const ui::AccessibleNode& node);

// Hands a widget the model's name and description where Qt's own reading of
// the widget would not give them.
void syncAccessibleTexts(QWidget& widget, const ui::Control& control);

// A graphic child of a container changed; tells a screen reader when it
// listens and the change is one it would say.
void accessibleChildChanged(QWidget& container, const ui::Control& child, ui::Property property);

// The cursor's cell of a grid is where a screen reader's focus is.
void accessibleCursorFocus(QWidget& container, const ui::CellGrid& grid);

} // namespace ui::qt
