#pragma once

class QWidget;

namespace ui {
class Control;
class Form;
} // namespace ui

namespace ui::qt {

// Gives a form and every control in it a peer with its widget, once, and
// returns the form's top-level window (not yet shown). Controls made after
// this get no widget.
QWidget* realise(ui::Form& form);

// The widget that shows a control, or nullptr for graphic controls (painted
// by their container) and controls not realised.
QWidget* widgetOf(const ui::Control& control);

} // namespace ui::qt
