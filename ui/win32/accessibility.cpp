#include "ui/win32/accessibility.h"

#include "ui/application.h"
#include "ui/button.h"
#include "ui/cell_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

#include <oleacc.h>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ui::win32 {

namespace {

// The interface's documented value. Wine refuses the one in MinGW's import
// library with E_NOINTERFACE, so we carry our own.
const IID kIAccessible
    = { 0x618736e0, 0x3c3d, 0x11cf, { 0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 } };

// COM and Active Accessibility, loaded when a screen reader first asks: a
// game played without one does not load oleacc and oleaut32 at start-up
// (about 9 ms and 0.6 MiB under Wine).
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

template <class F> void bind(F& function, HMODULE library, const char* name)
{
    const FARPROC found = library ? GetProcAddress(library, name) : nullptr;
    // Through the generic function type, which the compiler lets pass.
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(found));
}

// Null when the system lacks one of them.
const ComLibraries* com()
{
    static const ComLibraries libraries = [] {
        ComLibraries l;
        // From the system folder only, never from beside the program.
        const auto load = [](const wchar_t* name) {
            return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        };
        const HMODULE oleacc = load(L"oleacc.dll");
        const HMODULE ole32 = load(L"ole32.dll");
        const HMODULE oleaut32 = load(L"oleaut32.dll");
        bind(l.lresultFromObject, oleacc, "LresultFromObject");
        bind(l.createStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
        bind(l.coInitializeEx, ole32, "CoInitializeEx");
        bind(l.coUninitialize, ole32, "CoUninitialize");
        bind(l.coDisconnectObject, ole32, "CoDisconnectObject");
        bind(l.sysAllocStringLen, oleaut32, "SysAllocStringLen");
        return l;
    }();
    return libraries.complete() ? &libraries : nullptr;
}

void clear(VARIANT* v)
{
    v->vt = VT_EMPTY;
    v->llVal = 0;
}

std::wstring wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

// "S&chließen" is read "Schließen"; "&&" stands for one ampersand.
std::string withoutMnemonic(const std::string& caption)
{
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

// The letter after a single ampersand, as UTF-8, or empty.
std::string mnemonicOf(const std::string& caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(caption[i + 1]);
        if (lead >= 0xf0)
            len = 4;
        else if (lead >= 0xe0)
            len = 3;
        else if (lead >= 0xc0)
            len = 2;
        return caption.substr(i + 1, len);
    }
    return {};
}

HRESULT giveText(const std::string& utf8, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (utf8.empty())
        return S_FALSE;
    const std::wstring w = wide(utf8);
    // Only objects handed out by answer() are asked, so COM is loaded.
    *out = com()->sysAllocStringLen(w.data(), UINT(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

bool inside(const RECT& r, long x, long y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool hiddenWithin(const ui::Control& c)
{
    for (const ui::Control* p = &c; p; p = p->parent())
        if (!p->visible())
            return true;
    return false;
}

// A screen reader sees widgets and the labels their containers paint;
// shapes and other graphic children only as the cells of a grid. The menu
// bar is the system's, read through the window's own menu object.
bool seen(const ui::Control& c)
{
    if (dynamic_cast<const ui::MainMenu*>(&c) || dynamic_cast<const ui::MenuItem*>(&c))
        return false;
    return !c.isGraphic() || dynamic_cast<const ui::Label*>(&c);
}

class Node;

// Presses asked for by a screen reader, waiting for the message loop.
struct PendingClick {
    std::weak_ptr<FormAccessibility::Tree> tree;
    const ui::Control* control;
};

std::unordered_map<UINT_PTR, PendingClick>& pendingClicks()
{
    static std::unordered_map<UINT_PTR, PendingClick> pending;
    return pending;
}

void CALLBACK runClick(HWND, UINT, UINT_PTR timer, DWORD);

} // namespace

struct FormAccessibility::Tree {
    HWND formWindow = nullptr;
    const ui::Form* form = nullptr; // null once the form is gone
    std::function<RECT(const ui::Control&)> screenRectOf;
    bool comStarted = false;
    std::weak_ptr<Tree> self;

    // Every control a screen reader sees, the form first, parents before
    // their children; cells are not among them.
    std::vector<const ui::Control*> controls;
    std::unordered_map<const ui::Control*, int> indexOf;
    std::vector<int> parentOf;
    std::vector<std::vector<int>> childrenOf;
    // Where a grid's cells begin among the ids of every cell, or -1.
    std::vector<int> cellBase;
    int cellTotal = 0;
    // An object per control, made when first asked for and kept, so that a
    // screen reader meets the same object again.
    std::vector<Node*> nodes;
    mutable std::unordered_map<HWND, int> windows;

    const ui::Control* focus = nullptr;
    bool focusKnown = false;

    void collect(const ui::Control& c, int parent)
    {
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
            return; // a table of exactly its cells
        }
        for (const ui::Control* child : c.children())
            if (seen(*child))
                collect(*child, index);
    }

    const ui::CellGrid* gridOf(int index) const
    {
        return index >= 0 ? controls[std::size_t(index)]->cellGrid() : nullptr;
    }

    // A control, or one cell of a grid control.
    struct Target {
        int control = -1;
        int cell = -1;
    };

    // The ids of events and of any object's children: 0 the object itself,
    // 1.. its children (a grid's cells), and below zero every control and
    // cell of the form, so that any object of ours resolves an event's id.
    LONG uniqueId(Target t) const
    {
        if (t.cell < 0)
            return -(1 + t.control);
        return -(1 + LONG(controls.size()) + cellBase[std::size_t(t.control)] + t.cell);
    }

    bool resolve(int self, const VARIANT& child, Target& t) const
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

    const ui::Control& controlOf(Target t) const
    {
        const ui::Control& c = *controls[std::size_t(t.control)];
        return t.cell < 0 ? c : c.cellGrid()->cell(t.cell);
    }

    std::string name(Target t) const
    {
        const ui::Control& c = *controls[std::size_t(t.control)];
        if (t.cell >= 0)
            return c.cellGrid()->nameOf(t.cell);
        if (!c.accessibleName().empty())
            return c.accessibleName();
        if (dynamic_cast<const ui::Edit*>(&c) || dynamic_cast<const ui::Memo*>(&c))
            return {}; // their caption is their value
        // A button that shows only a glyph is named by its tooltip.
        if (c.caption().empty())
            return c.hint();
        return withoutMnemonic(c.caption());
    }

    std::string value(Target t) const
    {
        if (t.cell >= 0)
            return {};
        const ui::Control& c = *controls[std::size_t(t.control)];
        if (dynamic_cast<const ui::Edit*>(&c))
            return c.caption();
        if (const auto* memo = dynamic_cast<const ui::Memo*>(&c)) {
            std::string text;
            for (std::size_t i = 0; i < memo->lineCount(); ++i)
                text += (i ? "\r\n" : "") + memo->line(i);
            return text;
        }
        return {};
    }

    std::string description(Target t) const
    {
        return t.cell >= 0 ? controls[std::size_t(t.control)]->cellGrid()->stateOf(t.cell)
                           : std::string();
    }

    LONG role(Target t) const
    {
        if (t.cell >= 0)
            return ROLE_SYSTEM_CELL;
        const ui::Control& c = *controls[std::size_t(t.control)];
        if (&c == form)
            return ROLE_SYSTEM_CLIENT;
        if (c.cellGrid())
            return ROLE_SYSTEM_TABLE;
        if (dynamic_cast<const ui::Button*>(&c))
            return ROLE_SYSTEM_PUSHBUTTON;
        if (dynamic_cast<const ui::Edit*>(&c) || dynamic_cast<const ui::Memo*>(&c))
            return ROLE_SYSTEM_TEXT;
        // A message that appears is news, as a notification is on Linux.
        if (dynamic_cast<const ui::Label*>(&c))
            return c.announced() ? ROLE_SYSTEM_ALERT : ROLE_SYSTEM_STATICTEXT;
        if (dynamic_cast<const ui::StaticText*>(&c))
            return ROLE_SYSTEM_STATICTEXT;
        return ROLE_SYSTEM_GROUPING; // panels, group boxes and the like
    }

    static bool takesFocus(const ui::Control& c)
    {
        if (dynamic_cast<const ui::SpeedButton*>(&c))
            return false;
        return c.cellGrid() || dynamic_cast<const ui::Button*>(&c)
            || dynamic_cast<const ui::Edit*>(&c) || dynamic_cast<const ui::Memo*>(&c);
    }

    LONG state(Target t) const
    {
        const ui::Control& c = controlOf(t);
        LONG s = 0;
        if (hiddenWithin(c))
            s |= STATE_SYSTEM_INVISIBLE;
        if (!c.reachable())
            s |= STATE_SYSTEM_UNAVAILABLE;
        const ui::Control& owner = *controls[std::size_t(t.control)];
        if (t.cell >= 0) {
            s |= STATE_SYSTEM_FOCUSABLE;
            if (focused() == &owner && owner.cellGrid()->cursor() == t.cell)
                s |= STATE_SYSTEM_FOCUSED;
            return s;
        }
        if (takesFocus(c))
            s |= STATE_SYSTEM_FOCUSABLE;
        if (focused() == &c)
            s |= STATE_SYSTEM_FOCUSED;
        const auto* edit = dynamic_cast<const ui::Edit*>(&c);
        const auto* memo = dynamic_cast<const ui::Memo*>(&c);
        if ((edit && edit->readOnly()) || (memo && memo->readOnly())
            || dynamic_cast<const ui::Label*>(&c) || dynamic_cast<const ui::StaticText*>(&c))
            s |= STATE_SYSTEM_READONLY;
        return s;
    }

    std::string shortcut(Target t) const
    {
        if (t.cell >= 0)
            return {};
        const std::string letter = mnemonicOf(controls[std::size_t(t.control)]->caption());
        return letter.empty() ? std::string() : "Alt+" + letter;
    }

    RECT rect(Target t) const
    {
        if (t.cell < 0 && t.control == 0) {
            RECT r {};
            GetClientRect(formWindow, &r);
            MapWindowPoints(formWindow, nullptr, reinterpret_cast<POINT*>(&r), 2);
            return r;
        }
        return screenRectOf(controlOf(t));
    }

    int childCount(int self) const
    {
        const ui::CellGrid* grid = gridOf(self);
        return grid ? grid->count() : int(childrenOf[std::size_t(self)].size());
    }

    // The control a child window of the form shows, found by its place.
    int controlOfWindow(HWND hwnd) const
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

    // The control with the keyboard focus, as the back end said; before it
    // says anything, the one whose window has the focus.
    const ui::Control* focused() const
    {
        if (focusKnown)
            return focus;
        const int index = controlOfWindow(GetFocus());
        return index >= 0 ? controls[std::size_t(index)] : nullptr;
    }

    Node* node(int index);
    void raise(DWORD event, Target t);
};

namespace {

// One control's object; cells are its child ids when it holds a grid.
class Node final : public IAccessible {
public:
    Node(std::shared_ptr<FormAccessibility::Tree> tree, int index)
        : tree_(std::move(tree))
        , index_(index)
    {
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)
            || IsEqualIID(iid, kIAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    // IDispatch: screen readers call the interface directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        if (!n)
            return E_POINTER;
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(
        DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (!alive())
            return CO_E_OBJNOTCONNECTED;
        const int up = tree_->parentOf[std::size_t(index_)];
        if (up >= 0)
            return give(tree_->node(up), parent);
        // The form's client area lies in the form's window, which the
        // system describes.
        return com()->createStdAccessibleObject(
            tree_->formWindow, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (!alive())
            return CO_E_OBJNOTCONNECTED;
        *count = tree_->childCount(index_);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(child, t); hr != S_OK)
            return hr;
        if (t.cell >= 0)
            return S_FALSE; // a cell is a child id of its table, not an object
        return give(tree_->node(t.control), out);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override
    {
        return text(child, out, &FormAccessibility::Tree::name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        return text(child, out, &FormAccessibility::Tree::value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        return text(child, out, &FormAccessibility::Tree::description);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override
    {
        return text(child, out, &FormAccessibility::Tree::shortcut);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        return number(child, out, &FormAccessibility::Tree::role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        return number(child, out, &FormAccessibility::Tree::state);
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override
    {
        if (out)
            *out = nullptr;
        return alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override
    {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(child, t); hr != S_OK)
            return hr;
        return giveText(clickable(t) ? ui::Application::instance().texts().pressAction : "", out);
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        clear(out);
        if (!alive())
            return CO_E_OBJNOTCONNECTED;
        const FormAccessibility::Tree& tree = *tree_;
        const ui::Control* focus = tree.focused();
        if (!focus)
            return S_FALSE;
        const auto found = tree.indexOf.find(focus);
        if (found == tree.indexOf.end())
            return S_FALSE;
        if (found->second == index_) {
            out->vt = VT_I4;
            const ui::CellGrid* grid = tree.gridOf(index_);
            out->lVal = grid ? grid->cursor() + 1 : CHILDID_SELF;
            return S_OK;
        }
        // Only an object that holds the focus somewhere beneath it tells.
        for (int up = tree.parentOf[std::size_t(found->second)]; up >= 0;
             up = tree.parentOf[std::size_t(up)]) {
            if (up == index_) {
                out->vt = VT_DISPATCH;
                return give(tree_->node(found->second), &out->pdispVal);
            }
        }
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        clear(out);
        return alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }

    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override
    {
        return alive() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
    }

    HRESULT STDMETHODCALLTYPE accLocation(
        long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(child, t); hr != S_OK)
            return hr;
        const RECT r = tree_->rect(t);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        clear(out);
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(start, t); hr != S_OK)
            return hr;
        const FormAccessibility::Tree& tree = *tree_;
        const bool fromSelf = t.control == index_ && t.cell < 0;
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            if (!fromSelf)
                return E_INVALIDARG;
            const int n = tree.childCount(index_);
            if (n == 0)
                return S_FALSE;
            return child(direction == NAVDIR_FIRSTCHILD ? 0 : n - 1, out);
        }
        if (t.cell >= 0 && t.control == index_) {
            // Among the cells of this table.
            const ui::CellGrid& grid = *tree.gridOf(index_);
            int row = grid.rowOf(t.cell), column = grid.columnOf(t.cell);
            switch (direction) {
            case NAVDIR_NEXT:
                return t.cell + 1 < grid.count() ? child(t.cell + 1, out) : S_FALSE;
            case NAVDIR_PREVIOUS:
                return t.cell > 0 ? child(t.cell - 1, out) : S_FALSE;
            case NAVDIR_LEFT:
                --column;
                break;
            case NAVDIR_RIGHT:
                ++column;
                break;
            case NAVDIR_UP:
                --row;
                break;
            case NAVDIR_DOWN:
                ++row;
                break;
            default:
                return E_INVALIDARG;
            }
            if (row < 0 || column < 0 || row >= grid.rows() || column >= grid.columns())
                return S_FALSE;
            return child(row * grid.columns() + column, out);
        }
        if (t.cell >= 0 || (direction != NAVDIR_NEXT && direction != NAVDIR_PREVIOUS))
            return S_FALSE;
        // Among the siblings of a control.
        const int up = tree.parentOf[std::size_t(t.control)];
        if (up < 0)
            return S_FALSE;
        const std::vector<int>& kids = tree.childrenOf[std::size_t(up)];
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (kids[i] != t.control)
                continue;
            const std::size_t next = direction == NAVDIR_NEXT ? i + 1 : i - 1;
            if (next >= kids.size())
                return S_FALSE;
            out->vt = VT_DISPATCH;
            return give(tree_->node(kids[next]), &out->pdispVal);
        }
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        clear(out);
        if (!alive())
            return CO_E_OBJNOTCONNECTED;
        const FormAccessibility::Tree& tree = *tree_;
        if (!inside(tree.rect({ index_, -1 }), x, y))
            return S_FALSE;
        if (const ui::CellGrid* grid = tree.gridOf(index_)) {
            for (int k = 0; k < grid->count(); ++k) {
                if (inside(tree.rect({ index_, k }), x, y)) {
                    out->vt = VT_I4;
                    out->lVal = k + 1;
                    return S_OK;
                }
            }
        } else {
            // Labels are painted over their container's widgets: the last
            // visible one that holds the point wins.
            const std::vector<int>& kids = tree.childrenOf[std::size_t(index_)];
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                const ui::Control& c = *tree.controls[std::size_t(*it)];
                if (!hiddenWithin(c) && inside(tree.rect({ *it, -1 }), x, y)) {
                    out->vt = VT_DISPATCH;
                    return give(tree_->node(*it), &out->pdispVal);
                }
            }
        }
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(child, t); hr != S_OK)
            return hr;
        const ui::Control* button = clickable(t);
        if (!button)
            return DISP_E_MEMBERNOTFOUND;
        if (!button->reachable())
            return E_FAIL;
        // From the message loop, not within the screen reader's call: a
        // click may open a modal box, which would hold the call until it
        // closes.
        const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, runClick);
        if (!timer)
            return E_FAIL;
        pendingClicks()[timer] = { tree_, button };
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    bool alive() const { return tree_->form != nullptr; }

    // The button a target is, which a default action presses, or null.
    const ui::Control* clickable(FormAccessibility::Tree::Target t) const
    {
        if (t.cell >= 0)
            return nullptr;
        const ui::Control* c = tree_->controls[std::size_t(t.control)];
        return dynamic_cast<const ui::Button*>(c) ? c : nullptr;
    }

    HRESULT target(const VARIANT& child, FormAccessibility::Tree::Target& t) const
    {
        if (!alive())
            return CO_E_OBJNOTCONNECTED;
        return tree_->resolve(index_, child, t) ? S_OK : E_INVALIDARG;
    }

    static HRESULT give(Node* node, IDispatch** out)
    {
        *out = node;
        node->AddRef();
        return S_OK;
    }

    // The n-th child (from 0) as navigation hands it back.
    HRESULT child(int n, VARIANT* out)
    {
        if (tree_->gridOf(index_)) {
            out->vt = VT_I4;
            out->lVal = n + 1;
            return S_OK;
        }
        out->vt = VT_DISPATCH;
        return give(
            tree_->node(tree_->childrenOf[std::size_t(index_)][std::size_t(n)]), &out->pdispVal);
    }

    HRESULT text(const VARIANT& child, BSTR* out,
        std::string (FormAccessibility::Tree::*what)(FormAccessibility::Tree::Target) const)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(child, t); hr != S_OK)
            return hr;
        return giveText((tree_.get()->*what)(t), out);
    }

    HRESULT number(const VARIANT& child, VARIANT* out,
        LONG (FormAccessibility::Tree::*what)(FormAccessibility::Tree::Target) const)
    {
        if (!out)
            return E_POINTER;
        clear(out);
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(child, t); hr != S_OK)
            return hr;
        out->vt = VT_I4;
        out->lVal = (tree_.get()->*what)(t);
        return S_OK;
    }

    LONG refs_ = 1;
    std::shared_ptr<FormAccessibility::Tree> tree_;
    int index_;
};

} // namespace

namespace {

void CALLBACK runClick(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    const auto found = pendingClicks().find(timer);
    if (found == pendingClicks().end())
        return;
    const PendingClick click = found->second;
    pendingClicks().erase(found);
    const std::shared_ptr<FormAccessibility::Tree> tree = click.tree.lock();
    if (!tree || !tree->form || !click.control->reachable())
        return;
    // The form was handed over for changing; the tree keeps its controls
    // as const only because it reads them.
    auto* button = dynamic_cast<ui::Clickable*>(const_cast<ui::Control*>(click.control));
    if (button)
        ui::Application::instance().guard([button] { button->click(); });
}

} // namespace

Node* FormAccessibility::Tree::node(int index)
{
    Node*& made = nodes[std::size_t(index)];
    if (!made) {
        // The tree keeps the first reference; the node keeps the tree.
        made = new Node(self.lock(), index);
    }
    return made;
}

void FormAccessibility::Tree::raise(DWORD event, Target t)
{
    HWND hwnd = formWindow;
    LONG id = uniqueId(t);
    if (t.cell >= 0) {
        // The board's own window where we know it, with the cell as its
        // child, as a table of its own window would say.
        for (const auto& [window, index] : windows) {
            if (index == t.control && IsWindow(window)) {
                hwnd = window;
                id = t.cell + 1;
                break;
            }
        }
    } else if (t.control == 0) {
        id = CHILDID_SELF;
    }
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, id);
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
    tree.collect(form, -1);
    tree.nodes.assign(tree.controls.size(), nullptr);
}

FormAccessibility::~FormAccessibility()
{
    Tree& tree = *tree_;
    tree.form = nullptr;
    for (Node*& node : tree.nodes) {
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
    // when a client first asks, so that a game without a screen reader does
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
    Node* node = tree.node(index);
    const LRESULT result = libraries->lresultFromObject(kIAccessible, wParam, node);
    return result > 0 ? result : 0;
}

void FormAccessibility::bindWindow(HWND window, const ui::Control& control)
{
    const auto found = tree_->indexOf.find(&control);
    if (found != tree_->indexOf.end())
        tree_->windows[window] = found->second;
}

void FormAccessibility::cursorMoved(int cell)
{
    Tree& tree = *tree_;
    for (std::size_t i = 0; i < tree.controls.size(); ++i) {
        const ui::CellGrid* grid = tree.controls[i]->cellGrid();
        if (!grid || cell < 0 || cell >= grid->count())
            continue;
        // The cursor is where the screen reader's focus is while the grid
        // has the keyboard; before the back end says where the focus is,
        // the window with the keyboard focus tells.
        if (tree.focused() == tree.controls[i])
            tree.raise(EVENT_OBJECT_FOCUS, { int(i), cell });
        return;
    }
}

void FormAccessibility::shown(const ui::Control& label)
{
    Tree& tree = *tree_;
    const auto found = tree.indexOf.find(&label);
    if (!tree.form || found == tree.indexOf.end() || !label.visible())
        return;
    const Tree::Target t { found->second, -1 };
    tree.raise(EVENT_OBJECT_SHOW, t);
    // A message that appears is read out at once.
    tree.raise(EVENT_OBJECT_LIVEREGIONCHANGED, t);
}

void FormAccessibility::focusChanged(const ui::Control* control)
{
    Tree& tree = *tree_;
    tree.focus = control;
    tree.focusKnown = true;
    if (!control)
        return;
    // A native control's window raises its own focus event; the grid says
    // which of its cells has the focus.
    if (const ui::CellGrid* grid = control->cellGrid()) {
        const auto found = tree.indexOf.find(control);
        if (found != tree.indexOf.end() && grid->count() > 0)
            tree.raise(EVENT_OBJECT_FOCUS, { found->second, grid->cursor() });
    }
}

void FormAccessibility::changed(const ui::Control& control, ui::Property property)
{
    Tree& tree = *tree_;
    if (!tree.form)
        return;
    const ui::Control* parent = control.parent();
    if (const ui::CellGrid* grid = parent ? parent->cellGrid() : nullptr) {
        const auto owner = tree.indexOf.find(parent);
        const int k = grid->indexAt(control.left(), control.top());
        // The grid's container also holds what is not a cell (the hidden
        // grid, coordinate labels): those say nothing.
        if (owner == tree.indexOf.end() || k < 0 || &grid->cell(k) != &control)
            return;
        if (property == ui::Property::BrushColor)
            tree.raise(EVENT_OBJECT_DESCRIPTIONCHANGE, { owner->second, k });
        if (property == ui::Property::BrushColor || property == ui::Property::Enabled)
            tree.raise(EVENT_OBJECT_STATECHANGE, { owner->second, k });
        return;
    }
    const auto found = tree.indexOf.find(&control);
    if (found == tree.indexOf.end())
        return;
    const Tree::Target t { found->second, -1 };
    switch (property) {
    case ui::Property::Caption:
        if (dynamic_cast<const ui::Edit*>(&control))
            tree.raise(EVENT_OBJECT_VALUECHANGE, t);
        else
            tree.raise(EVENT_OBJECT_NAMECHANGE, t);
        break;
    case ui::Property::Lines:
        tree.raise(EVENT_OBJECT_VALUECHANGE, t);
        break;
    case ui::Property::Hint:
        if (control.caption().empty() && control.accessibleName().empty())
            tree.raise(EVENT_OBJECT_NAMECHANGE, t);
        break;
    case ui::Property::Enabled:
        tree.raise(EVENT_OBJECT_STATECHANGE, t);
        break;
    case ui::Property::Visible:
        // Only shown() reads a message out, so that a back end that reports
        // it both ways has it read once.
        tree.raise(control.visible() ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, t);
        break;
    default:
        break;
    }
}

} // namespace ui::win32
