#pragma once

// What the files of the Active Accessibility tree share; not for the rest of
// the back end, which sees accessibility.h only.

#include "ui/accessibility.h"
#include "ui/win32/accessibility.h"

#include <oleacc.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui::win32 {

// The interface's documented value. Wine refuses the one in MinGW's import
// library with E_NOINTERFACE, so we carry our own.
inline constexpr IID kIAccessible
    = { 0x618736e0, 0x3c3d, 0x11cf, { 0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 } };

// COM and Active Accessibility, loaded when a screen reader first asks
// (accessibility_libraries.cpp).
struct ComLibraries {
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&CoInitializeEx) coInitializeEx = nullptr;
    decltype(&CoUninitialize) coUninitialize = nullptr;
    decltype(&CoDisconnectObject) coDisconnectObject = nullptr;
    decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;

    bool complete() const
    {
        return lresultFromObject && createStdAccessibleObject && coInitializeEx && coUninitialize
            && coDisconnectObject && sysAllocStringLen;
    }
};

// Null when the system lacks one of them.
const ComLibraries* com();

// A UTF-8 text as a BSTR of the caller's; S_FALSE and null for none.
HRESULT giveText(const std::string& utf8, BSTR* out);

// The model's reading in Active Accessibility's terms
// (accessibility_translation.cpp). The form is the client area of a window
// the system describes.
LONG msaaRole(const ui::AccessibleNode& node);
LONG msaaState(const ui::AccessibleNode& node);
// Windows ends a line of a text's value with CR LF.
std::string msaaValue(const ui::AccessibleNode& node);

struct FormAccessibility::Tree {
    HWND formWindow = nullptr;
    const ui::Form* form = nullptr; // null once the form is gone
    std::function<RECT(const ui::Control&)> screenRectOf;
    bool comStarted = false;
    std::weak_ptr<Tree> self;

    // Every control a screen reader sees here, the form first, parents
    // before their children; cells are not among them.
    std::vector<const ui::Control*> controls;
    std::unordered_map<const ui::Control*, int> indexOf;
    std::vector<int> parentOf;
    std::vector<std::vector<int>> childrenOf;
    // Where a grid's cells begin among the ids of every cell, or -1.
    std::vector<int> cellBase;
    int cellTotal = 0;
    // An object per control, made when first asked for and kept, so that a
    // screen reader meets the same object again.
    std::vector<IAccessible*> nodes;
    mutable std::unordered_map<HWND, int> windows;

    const ui::Control* focus = nullptr;
    bool focusKnown = false;

    // A control, or one cell of a grid control.
    struct Target {
        int control = -1;
        int cell = -1;
    };

    void collect(const ui::AccessibleNode& node, int parent);
    const ui::CellGrid* gridOf(int index) const;
    ui::AccessibleNode nodeOf(Target t) const;
    // The ids of events and of any object's children: 0 the object itself,
    // 1.. its children (a grid's cells), and below zero every control and
    // cell of the form, so that any object of ours resolves an event's id.
    LONG uniqueId(Target t) const;
    bool resolve(int self, const VARIANT& child, Target& t) const;
    RECT rect(Target t) const;
    int childCount(int self) const;
    // The control a child window of the form shows, found by its place.
    int controlOfWindow(HWND hwnd) const;
    // The control with the keyboard focus, as the back end said; before it
    // says anything, the one whose window has the focus.
    const ui::Control* focused() const;
    // The translation with what only the back end knows: the focus.
    LONG state(Target t) const;

    // The object of a control (accessibility_object.cpp).
    IAccessible* node(int index);
    // Tells clients (accessibility_events.cpp).
    void raise(DWORD event, Target t);
};

} // namespace ui::win32
