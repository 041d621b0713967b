#pragma once

#include "ui/control.h"

#include <functional>
#include <memory>
#include <windows.h>

namespace ui {
class Form;
} // namespace ui

namespace ui::win32 {

// What a screen reader sees of a realised form through Active
// Accessibility: an IAccessible tree of our own over every control, with the
// names the Linux build gives from the same texts, and a cell grid as a
// table whose cells are child ids, so that no object is made per cell. We
// do not lean on the system's proxies for BUTTON, EDIT and STATIC: Wine has
// none, and on Windows they name an edit by whatever precedes it in z-order.
//
// Objects handed out stay valid after the form is gone; they then answer
// that they are no longer connected.
class FormAccessibility {
public:
    // `screenRectOf` gives any control's rectangle on the screen, graphic
    // children and grid cells included, at the current zoom.
    FormAccessibility(
        HWND formWindow, ui::Form& form, std::function<RECT(const ui::Control&)> screenRectOf);
    ~FormAccessibility();
    FormAccessibility(const FormAccessibility&) = delete;
    FormAccessibility& operator=(const FormAccessibility&) = delete;

    // For WM_GETOBJECT from the form's window procedure or any of its child
    // windows' (a grid's above all); 0 where we do not answer, which the
    // window procedure then passes on to DefWindowProc.
    LRESULT answer(HWND hwnd, WPARAM wParam, LPARAM lParam);

    // Tells which control a child window shows, where its place alone does
    // not (answer() otherwise finds it by its rectangle).
    void bindWindow(HWND window, const ui::Control& control);

    // The keyboard cursor of the form's cell grid moved to `cell`.
    void cursorMoved(int cell);
    // An announced label appeared: its text is read out. (changed() with
    // Property::Visible only says that it shows.)
    void shown(const ui::Control& label);
    // The keyboard focus went to `control`, or left the form (nullptr).
    void focusChanged(const ui::Control* control);
    // Any other change a screen reader follows: a cell's colour (its state),
    // a field's text, a caption, enabled or visible.
    void changed(const ui::Control& control, ui::Property property);

    struct Tree;

private:
    std::shared_ptr<Tree> tree_;
};

} // namespace ui::win32
