#pragma once

// Until the accessibility tree is part of the build: the same hooks, doing
// nothing, so the back end calls them either way.

#include "ui/control.h"

#include <functional>
#include <windows.h>

namespace ui {
class Form;
} // namespace ui

namespace ui::win32 {

class FormAccessibility {
public:
    FormAccessibility(HWND, ui::Form&, std::function<RECT(const ui::Control&)>) { }
    LRESULT answer(HWND, WPARAM, LPARAM) { return 0; }
    void bindWindow(HWND, const ui::Control&) { }
    void cursorMoved(int) { }
    void shown(const ui::Control&) { }
    void focusChanged(const ui::Control*) { }
    void changed(const ui::Control&, ui::Property) { }
};

} // namespace ui::win32
