#include "ui/win32/accessibility.h"

#include "ui/cell_grid.h"
#include "ui/form.h"
#include "ui/win32/accessibility_tree.h"

#include <utility>

// The tree a screen reader walks: which controls it holds, how a child id
// names one of them or a cell, and where each lies. What each one is, is the
// model's (ui/accessibility.h), in Windows' terms in
// accessibility_translation.cpp; the objects are accessibility_object.cpp's
// and the events accessibility_events.cpp's.

namespace ui::win32 {

void FormAccessibility::Tree::collect(const ui::AccessibleNode& node, int parent)
{
    const ui::Control& c = *node.control();
    const int index = int(controls.size());
    controls.push_back(&c);
    indexOf[&c] = index;
    parentOf.push_back(parent);
    childrenOf.emplace_back();
    cellBase.push_back(-1);
    if (parent >= 0)
        childrenOf[std::size_t(parent)].push_back(index);
    if (const ui::CellGrid* grid = c.cellGrid()) {
        cellBase[std::size_t(index)] = cellTotal;
        cellTotal += grid->count();
        return; // a table of exactly its cells, which are child ids
    }
    for (const ui::AccessibleNode& child : node.children())
        // The menu bar is the system's, read through the window's own menu
        // object.
        if (child.role() != ui::AccessibleRole::MenuBar)
            collect(child, index);
}

const ui::CellGrid* FormAccessibility::Tree::gridOf(int index) const
{
    return index >= 0 ? controls[std::size_t(index)]->cellGrid() : nullptr;
}

ui::AccessibleNode FormAccessibility::Tree::nodeOf(Target t) const
{
    const ui::Control& c = *controls[std::size_t(t.control)];
    return t.cell < 0 ? ui::AccessibleNode(c) : ui::AccessibleNode(c, t.cell);
}

LONG FormAccessibility::Tree::uniqueId(Target t) const
{
    if (t.cell < 0)
        return -(1 + t.control);
    return -(1 + LONG(controls.size()) + cellBase[std::size_t(t.control)] + t.cell);
}

bool FormAccessibility::Tree::resolve(int self, const VARIANT& child, Target& t) const
{
    LONG id = 0;
    if (child.vt == VT_I4)
        id = child.lVal;
    else if (child.vt == VT_I2)
        id = child.iVal;
    else if (child.vt != VT_EMPTY)
        return false;
    if (id == CHILDID_SELF) {
        t = { self, -1 };
        return true;
    }
    if (id > 0) {
        if (const ui::CellGrid* grid = gridOf(self)) {
            if (id > grid->count())
                return false;
            t = { self, int(id - 1) };
            return true;
        }
        const std::vector<int>& kids = childrenOf[std::size_t(self)];
        if (id > LONG(kids.size()))
            return false;
        t = { kids[std::size_t(id - 1)], -1 };
        return true;
    }
    LONG unique = -id - 1;
    if (unique < LONG(controls.size())) {
        t = { int(unique), -1 };
        return true;
    }
    unique -= LONG(controls.size());
    if (unique >= cellTotal)
        return false;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ui::CellGrid* grid = controls[i]->cellGrid();
        if (grid && unique >= cellBase[i] && unique < cellBase[i] + grid->count()) {
            t = { int(i), int(unique - cellBase[i]) };
            return true;
        }
    }
    return false;
}

RECT FormAccessibility::Tree::rect(Target t) const
{
    if (t.cell < 0 && t.control == 0) {
        RECT r {};
        GetClientRect(formWindow, &r);
        MapWindowPoints(formWindow, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    return screenRectOf(nodeOf(t).subject());
}

int FormAccessibility::Tree::childCount(int self) const
{
    const ui::CellGrid* grid = gridOf(self);
    return grid ? grid->count() : int(childrenOf[std::size_t(self)].size());
}

int FormAccessibility::Tree::controlOfWindow(HWND hwnd) const
{
    if (hwnd == formWindow)
        return 0;
    if (const auto found = windows.find(hwnd); found != windows.end())
        return found->second;
    if (!IsChild(formWindow, hwnd))
        return -1;
    RECT w {};
    GetWindowRect(hwnd, &w);
    for (std::size_t i = 1; i < controls.size(); ++i) {
        const ui::Control& c = *controls[i];
        if (c.isGraphic())
            continue;
        const RECT r = screenRectOf(c);
        if (EqualRect(&r, &w)) {
            windows[hwnd] = int(i);
            return int(i);
        }
    }
    return -1;
}

const ui::Control* FormAccessibility::Tree::focused() const
{
    if (focusKnown)
        return focus;
    const int index = controlOfWindow(GetFocus());
    return index >= 0 ? controls[std::size_t(index)] : nullptr;
}

LONG FormAccessibility::Tree::state(Target t) const
{
    LONG s = msaaState(nodeOf(t));
    const ui::Control* owner = controls[std::size_t(t.control)];
    const ui::Control* f = focused();
    if (t.cell >= 0 ? f == owner && owner->cellGrid()->cursor() == t.cell : f == owner)
        s |= STATE_SYSTEM_FOCUSED;
    return s;
}

FormAccessibility::FormAccessibility(
    HWND formWindow, ui::Form& form, std::function<RECT(const ui::Control&)> screenRectOf)
    : tree_(std::make_shared<Tree>())
{
    Tree& tree = *tree_;
    tree.self = tree_;
    tree.formWindow = formWindow;
    tree.form = &form;
    tree.screenRectOf = std::move(screenRectOf);
    tree.collect(ui::AccessibleNode(form), -1);
    tree.nodes.assign(tree.controls.size(), nullptr);
}

FormAccessibility::~FormAccessibility()
{
    Tree& tree = *tree_;
    tree.form = nullptr;
    for (IAccessible*& node : tree.nodes) {
        if (!node)
            continue;
        // Screen readers that still hold one get "not connected" from now on.
        com()->coDisconnectObject(node, 0);
        node->Release();
        node = nullptr;
    }
    if (tree.comStarted)
        com()->coUninitialize();
}

LRESULT FormAccessibility::answer(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    Tree& tree = *tree_;
    // Only the client area is ours; the window's frame, menu and scroll bars
    // are the system's. The id arrives as a 32-bit value.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT) || !tree.form)
        return 0;
    const int index = tree.controlOfWindow(hwnd);
    if (index < 0)
        return 0;
    // Handing an object to another process marshals it, which needs COM on
    // this thread, in a single-threaded apartment: its calls then arrive
    // through this thread's message loop, never on another thread. Started
    // when a client first asks, so that a run without a screen reader does
    // not pay for it at start-up (about 2.5 ms under Wine).
    const ComLibraries* libraries = com();
    if (!libraries)
        return 0;
    if (!tree.comStarted) {
        const HRESULT hr = libraries->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(hr))
            return 0; // another apartment kind: calls would come on other threads
        tree.comStarted = true;
    }
    IAccessible* node = tree.node(index);
    const LRESULT result = libraries->lresultFromObject(kIAccessible, wParam, node);
    return result > 0 ? result : 0;
}

void FormAccessibility::bindWindow(HWND window, const ui::Control& control)
{
    const auto found = tree_->indexOf.find(&control);
    if (found != tree_->indexOf.end())
        tree_->windows[window] = found->second;
}

} // namespace ui::win32
