// The IAccessible object of one control; a grid's cells are its child ids,
// so that no object is made per cell. It reads the tree, which translates
// the model; it decides nothing of its own.

#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/clickable.h"
#include "ui/win32/accessibility_tree.h"

#include <memory>
#include <utility>

namespace ui::win32 {

namespace {

// Empties an out-VARIANT by hand, so that a caller who reads it after S_FALSE or a failure finds
// no stale pointer. VariantInit belongs to oleaut32, which com() loads at run time and binds for
// SysAllocStringLen alone. Nothing is released: what an out parameter held before the call is not
// ours.
void clear(VARIANT* v)
{
    v->vt = VT_EMPTY;
    v->llVal = 0;
}

// The right and bottom edges lie outside, so a point where two cells touch belongs to one of them:
// with cells from 0 to 20 and from 20 to 40, x = 20 is in the second.
bool inside(const RECT& r, long x, long y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Presses asked for by a screen reader, waiting for the message loop.
struct PendingClick {
    // Weak, so that a waiting press does not keep the tree alive; runClick() drops the press when
    // the lock fails.
    std::weak_ptr<FormAccessibility::Tree> tree;
    // A bare pointer into the form, to be followed only after the tree is locked and its form is
    // found non-null.
    const ui::Control* control;
};

// Keyed by the id SetTimer returns, which the timer's callback gets back. There is no lock: a
// timer without a window runs on the thread that set it, so accDoDefaultAction() has to be called
// on the thread that runs the message loop.
std::unordered_map<UINT_PTR, PendingClick>& pendingClicks()
{
    static std::unordered_map<UINT_PTR, PendingClick> pending;
    return pending;
}

void CALLBACK runClick(HWND, UINT, UINT_PTR timer, DWORD);

// One control's object; cells are its child ids when it holds a grid.
class Node final : public IAccessible {
public:
    // The index is the control's place in the tree's parallel vectors (controls, parentOf,
    // childrenOf, nodes) and stays the same for the object's life.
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
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all
        // three, and asking for IUnknown gives the same address each time, as COM's identity rule
        // demands.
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
        // The new count is kept in a local, because refs_ is gone once the object has deleted
        // itself.
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    // IDispatch: screen readers call the interface directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        // No type information, in keeping with the E_NOTIMPL of the three methods below.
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
        // Below zero for the form, which has no control above it.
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

    // The id may name more than a direct child: resolve() also takes the negative ids that events
    // carry, so a client can get from an event to its control through whichever object it holds.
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
        return text(child, out, [](const ui::AccessibleNode& n) { return n.name(); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        return text(child, out, msaaValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        return text(child, out, [](const ui::AccessibleNode& n) { return n.description(); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override
    {
        return text(child, out, [](const ui::AccessibleNode& n) { return n.shortcut(); });
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        return number(child, out,
            [this](FormAccessibility::Tree::Target t) { return msaaRole(tree_->nodeOf(t)); });
    }
    // Asks the tree and not msaaState() directly, since the focus is known to the tree and not to
    // the model's node.
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        return number(
            child, out, [this](FormAccessibility::Tree::Target t) { return tree_->state(t); });
    }

    // A null text with S_FALSE says that there is no help, without an error. Here and in
    // get_accHelpTopic() a null out pointer is passed over, where the other getters return
    // E_POINTER.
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
        // The empty text makes giveText() return S_FALSE with null, so a control that does not
        // press, or a cell, has no default action.
        return giveText(clickable(t) ? ui::Application::instance().texts().pressAction : "", out);
    }

    // Gives one of three answers: a child id when this control has the focus itself, an object
    // when a control beneath it has, and S_FALSE when the focus is elsewhere or unknown.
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
        // The focus may be on a control that the tree does not list; for a client that is no focus
        // here.
        if (found == tree.indexOf.end())
            return S_FALSE;
        if (found->second == index_) {
            out->vt = VT_I4;
            const ui::CellGrid* grid = tree.gridOf(index_);
            // Cell ids start at 1 because 0 is CHILDID_SELF: with the cursor on cell 4 the answer
            // is 5.
            out->lVal = grid ? grid->cursor() + 1 : CHILDID_SELF;
            return S_OK;
        }
        // Only an object that holds the focus somewhere beneath it tells.
        for (int up = tree.parentOf[std::size_t(found->second)]; up >= 0;
             up = tree.parentOf[std::size_t(up)]) {
            // What is handed back is the focused control itself, not our child on the way to it.
            // If the form holds a panel and the panel a button with the focus, form and panel both
            // answer with the button's object.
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
        // Neither focus nor selection can be moved through this object.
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
        // The tree gives edges and the interface wants sizes: left 100 and right 130 become left
        // 100 and width 30.
        const RECT r = tree_->rect(t);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }

    // Handles three kinds of step in turn: from this object down to its first or last child, from
    // cell to cell of its own grid, and from a control to its siblings. A step that leads nowhere
    // leaves the VARIANT empty and returns S_FALSE.
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override
    {
        if (!out)
            return E_POINTER;
        clear(out);
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(start, t); hr != S_OK)
            return hr;
        const FormAccessibility::Tree& tree = *tree_;
        // The start may resolve to another control of the form, whose children this object does
        // not hand out: first and last child are then refused.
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
                // Next and previous run on over the end of a row, left and right do not. With 3
                // columns, next from cell 2 is cell 3 in the row below, while right from cell 2
                // gives column 3 and so S_FALSE.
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
            // Row and column are tested apart, before they are joined: column 3 of row 0 in a grid
            // of 3 columns would otherwise come out as cell 3, the start of row 1. A step down
            // from cell 4 (row 1, column 1) gives 2 * 3 + 1 = 7.
            if (row < 0 || column < 0 || row >= grid.rows() || column >= grid.columns())
                return S_FALSE;
            return child(row * grid.columns() + column, out);
        }
        // What is left is a whole control or a cell of some other grid. Controls have an order but
        // no rows and columns, so only next and previous mean something for them.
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
            // The index is unsigned, so previous from the first sibling wraps round to the largest
            // value, and the one test below catches both ends of the list.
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
        // A grid's cells are answered by id, k + 1. A point between cells matches none and falls
        // through to the grid itself at the end.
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
                // An invisible control still has a place and would hide what lies under it, so it
                // is passed over. Only direct children are tried; the client asks the object it
                // gets for what lies deeper.
                const ui::AccessibleNode n(*tree.controls[std::size_t(*it)]);
                if (!n.state().invisible && inside(tree.rect({ *it, -1 }), x, y)) {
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
        // DISP_E_MEMBERNOTFOUND above says that there is nothing to press, E_FAIL that the button
        // cannot be pressed now. runClick() asks again, since this may change while the press
        // waits.
        if (!button->reachable())
            return E_FAIL;
        // From the message loop, not within the screen reader's call: a
        // click may open a modal box, which would hold the call until it
        // closes.
        const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, runClick);
        // Without a timer nothing would ever take the entry out again, so none is made.
        if (!timer)
            return E_FAIL;
        // Stored after SetTimer because its id is the key. The callback cannot come in between, as
        // it runs from this thread's message loop. S_OK therefore means that the press is queued,
        // not that it has happened.
        pendingClicks()[timer] = { tree_, button };
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // A client may hold this object longer than the form exists. tree_ keeps the tree readable,
    // and its null form is the sign to answer CO_E_OBJNOTCONNECTED before a control pointer is
    // followed.
    bool alive() const { return tree_->form != nullptr; }

    // The button a target is, which a default action presses, or null.
    const ui::Control* clickable(FormAccessibility::Tree::Target t) const
    {
        // A cell's target carries its grid's index, so without this test the grid would be judged
        // in the cell's place.
        if (t.cell >= 0)
            return nullptr;
        const ui::Control* c = tree_->controls[std::size_t(t.control)];
        return ui::AccessibleNode(*c).presses() ? c : nullptr;
    }

    // The common first step of methods that take a child id: the form is checked before the tree
    // is asked, and t counts only after S_OK.
    HRESULT target(const VARIANT& child, FormAccessibility::Tree::Target& t) const
    {
        if (!alive())
            return CO_E_OBJNOTCONNECTED;
        return tree_->resolve(index_, child, t) ? S_OK : E_INVALIDARG;
    }

    // An out pointer carries a reference that the caller releases; the tree's own reference stays
    // untouched. The node must not be null.
    static HRESULT give(IAccessible* node, IDispatch** out)
    {
        *out = node;
        node->AddRef();
        return S_OK;
    }

    // The n-th child (from 0) as navigation hands it back.
    HRESULT child(int n, VARIANT* out)
    {
        // The index is not checked here, so callers keep it from 0 to one below childCount(). A
        // cell goes back as its id, 7 as 8, and a control as an object.
        if (tree_->gridOf(index_)) {
            out->vt = VT_I4;
            out->lVal = n + 1;
            return S_OK;
        }
        out->vt = VT_DISPATCH;
        return give(
            tree_->node(tree_->childrenOf[std::size_t(index_)][std::size_t(n)]), &out->pdispVal);
    }

    // Shared by the text getters: checks the pointer, resolves the id, then lets the given
    // function read a node built for this call, so the text is the control's present one.
    template <class What> HRESULT text(const VARIANT& child, BSTR* out, What what)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(child, t); hr != S_OK)
            return hr;
        return giveText(what(tree_->nodeOf(t)), out);
    }

    // The type is set only after the id resolves, so a failure leaves the VT_EMPTY that clear()
    // put there.
    template <class What> HRESULT number(const VARIANT& child, VARIANT* out, What what)
    {
        if (!out)
            return E_POINTER;
        clear(out);
        FormAccessibility::Tree::Target t;
        if (HRESULT hr = target(child, t); hr != S_OK)
            return hr;
        out->vt = VT_I4;
        out->lVal = what(t);
        return S_OK;
    }

    LONG refs_ = 1;
    // Tree and nodes hold each other, so neither is freed until the references in the tree's nodes
    // are released.
    std::shared_ptr<FormAccessibility::Tree> tree_;
    int index_;
};

void CALLBACK runClick(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A timer repeats until it is killed. It goes first because a modal box opened by the click
    // runs a message loop of its own, in which the timer would fire again.
    KillTimer(nullptr, timer);
    const auto found = pendingClicks().find(timer);
    if (found == pendingClicks().end())
        return;
    // Copied and erased before the click, which may let new presses into the map while it runs.
    const PendingClick click = found->second;
    pendingClicks().erase(found);
    // This local also keeps the tree alive during the click, which may close the form.
    const std::shared_ptr<FormAccessibility::Tree> tree = click.tree.lock();
    // Much can happen between queueing and this tick. The order counts: the control is asked only
    // once the tree and its form are known to be there.
    if (!tree || !tree->form || !click.control->reachable())
        return;
    // The form was handed over for changing; the tree keeps its controls
    // as const only because it reads them. Only what the model says presses
    // is queued, and all of that is clickable.
    auto* button = static_cast<ui::Clickable*>(const_cast<ui::Control*>(click.control));
    ui::Application::instance().guard([button] { button->click(); });
}

} // namespace

// The pointer returned is borrowed: what goes out to a client passes through give(), which adds
// the client's reference.
IAccessible* FormAccessibility::Tree::node(int index)
{
    // A reference to the slot itself, so that the assignment below fills the table and later calls
    // return the same object.
    IAccessible*& made = nodes[std::size_t(index)];
    if (!made) {
        // The tree keeps the first reference; the node keeps the tree.
        made = new Node(self.lock(), index);
    }
    return made;
}

} // namespace ui::win32
