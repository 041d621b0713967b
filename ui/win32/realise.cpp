#include "ui/win32/realise.h"

#include "ui/application.h"
#include "ui/bit_button.h"
#include "ui/button.h"
#include "ui/cell_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/shape.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/glyphs.h"
#include "ui/win32/peer_kinds.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"
#include "ui/window_placement.h"
#include "ui/zoom.h"

#include <algorithm>
#include <climits>
#include <commctrl.h>
#include <memory>
#include <unordered_map>
#include <vector>
#include <windowsx.h>

namespace ui::win32 {

namespace {

constexpr int kBitButtonGlyph = 16;
constexpr int kSpeedButtonGlyph = 25;

bool intersects(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The raised panel: a window of our own with a one-pixel bevel.
class PanelPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;
    void create(HWND parent) override
    {
        attach(makeChild(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent), false);
    }
    bool holdsChildren() const override { return true; }
    bool showsCaption() const override { return false; }
    bool followsEnabled() const override { return false; }
    void paintBackground(HDC dc, const RECT& area) override
    {
        WindowPeer::paintBackground(dc, area);
        RECT all;
        GetClientRect(hwnd_, &all);
        DrawEdge(dc, &all, BDR_RAISEDINNER, BF_RECT);
    }
};

// A group box: the native frame and caption, with the graphic children (a
// board's cells and labels) painted over it in the same paint. A disabled
// box takes no input, nor does anything in it, but keeps its look.
class GroupBoxPeer : public WindowPeer, public ui::CellGrid::Observer {
public:
    using WindowPeer::WindowPeer;
    ~GroupBoxPeer() override
    {
        if (ui::CellGrid* grid = control_.cellGrid())
            grid->setObserver(nullptr);
    }
    void create(HWND parent) override
    {
        attach(
            makeChild(L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent), true);
        if (ui::CellGrid* grid = control_.cellGrid())
            grid->setObserver(this);
    }
    bool holdsChildren() const override { return true; }
    bool takesFocus() const override
    {
        return control_.cellGrid() && control_.tabOrder() >= 0 && control_.reachable();
    }

    bool handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
        case WM_NCHITTEST:
            // A native group box lets presses through to its parent.
            result = HTCLIENT;
            return true;
        case WM_MOUSEMOVE:
            // Nothing in it follows the pointer, and the native box would
            // start tracking it for a hover look it never shows.
            result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Kept, as asking Wine for the focus at each paint costs a round
            // trip to its server.
            focused_ = msg == WM_SETFOCUS;
            // The native box would draw itself over the board.
            if (ui::CellGrid* grid = control_.cellGrid())
                queueRepaint(pixelRect(grid->cell(grid->cursor())));
            if (msg == WM_SETFOCUS && form_.accessibility() && control_.cellGrid())
                form_.accessibility()->cursorMoved(control_.cellGrid()->cursor());
            result = 0;
            return true;
        case WM_ENABLE:
        case WM_SETTEXT:
        case WM_UPDATEUISTATE:
        case BM_SETSTATE:
        case BM_SETCHECK:
        case BM_SETSTYLE:
            // The native box paints straight to the screen here.
            result = original(msg, wParam, lParam);
            InvalidateRect(hwnd_, nullptr, FALSE);
            return true;
        case WM_GETDLGCODE:
            result = control_.cellGrid() ? DLGC_WANTARROWS | DLGC_WANTCHARS : 0;
            return true;
        case WM_KEYDOWN:
            if (BoardInput input(*this); control_.cellGrid() && key(wParam)) {
                result = 0;
                return true;
            }
            break;
        case WM_KEYUP:
        case WM_CHAR:
            if (control_.cellGrid()) {
                result = 0;
                return true;
            }
            break;
        default:
            break;
        }
        return WindowPeer::handle(msg, wParam, lParam, result);
    }

    void paintBackground(HDC dc, const RECT& area) override
    {
        WindowPeer::paintBackground(dc, area);
        original(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    }

    void paintOver(HDC dc, const RECT& area) override
    {
        ui::CellGrid* grid = control_.cellGrid();
        if (!grid || grid->count() == 0 || !focused_)
            return;
        const ui::Control& cell = grid->cell(grid->cursor());
        const RECT bounds = pixelRect(cell);
        if (!cell.visible() || !intersects(bounds, area))
            return;
        const ui::Zoom z = zoom();
        const int line = std::max(2, int(2 * z.factor() + 0.5));
        RECT fill { bounds.left + line / 2, bounds.top + line / 2, bounds.right - (line - line / 2),
            bounds.bottom - (line - line / 2) };
        const int width = std::max(1, int(z.factor() + 0.5));
        // White outside, black inside: one of the two stands out on every
        // colour a cell can have.
        ring(dc, fill, width, RGB(255, 255, 255));
        InflateRect(&fill, -width, -width);
        ring(dc, fill, width, RGB(0, 0, 0));
    }

    void cursorMoved(int from, int to) override
    {
        if (!focused_)
            return;
        ui::CellGrid* grid = control_.cellGrid();
        queueRepaint(pixelRect(grid->cell(from)));
        queueRepaint(pixelRect(grid->cell(to)));
        if (form_.accessibility())
            form_.accessibility()->cursorMoved(to);
    }

private:
    bool focused_ = false;

    static void ring(HDC dc, const RECT& r, int width, COLORREF colour)
    {
        const int w = std::min({ width, int(r.right - r.left) / 2, int(r.bottom - r.top) / 2 });
        if (w <= 0)
            return;
        HBRUSH brush = brushFor(colour);
        const RECT parts[] = {
            { r.left, r.top, r.right, r.top + w },
            { r.left, r.bottom - w, r.right, r.bottom },
            { r.left, r.top + w, r.left + w, r.bottom - w },
            { r.right - w, r.top + w, r.right, r.bottom - w },
        };
        for (const RECT& part : parts)
            FillRect(dc, &part, brush);
    }

    bool key(WPARAM key)
    {
        using Step = ui::CellGrid::Step;
        ui::CellGrid& grid = *control_.cellGrid();
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if (GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0)
            return false;
        switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (ctrl)
                return false;
            grid.step(key == VK_LEFT  ? Step::Left
                    : key == VK_RIGHT ? Step::Right
                    : key == VK_UP    ? Step::Up
                                      : Step::Down);
            return true;
        case VK_HOME:
            grid.step(ctrl ? Step::First : Step::RowStart);
            return true;
        case VK_END:
            grid.step(ctrl ? Step::Last : Step::RowEnd);
            return true;
        case VK_SPACE:
        case VK_RETURN:
            if (ctrl)
                return false;
            grid.pressCursor();
            return true;
        default:
            return false;
        }
    }
};

// Push buttons and the close-kind bitmap button with its glyph.
class ButtonPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;
    ~ButtonPeer() override
    {
        if (glyph_)
            DeleteObject(glyph_);
    }
    void create(HWND parent) override
    {
        attach(makeChild(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, parent), true);
        syncGlyph();
    }
    bool takesFocus() const override { return control_.tabOrder() >= 0 && control_.reachable(); }
    void command(WORD code) override
    {
        if (code == BN_CLICKED)
            form_.click(control_, hwnd_, keyboardDepth > 0);
    }
    void syncFont() override
    {
        WindowPeer::syncFont();
        syncGlyph();
    }

protected:
    virtual void syncGlyph()
    {
        auto* bit = dynamic_cast<ui::BitButton*>(&control_);
        if (!bit || bit->kind() != ui::BitButton::Kind::Close)
            return;
        setGlyph(ui::Glyph::Close, kBitButtonGlyph);
    }
    void setGlyph(ui::Glyph glyph, int layoutSize)
    {
        HBITMAP made = glyphBitmap(glyph, zoom().toPixels(layoutSize), resolveColor(ui::clBtnFace));
        SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(made));
        if (glyph_)
            DeleteObject(glyph_);
        glyph_ = made;
    }
    HBITMAP glyph_ = nullptr;
};

// A tool button: its glyph, a tooltip, and no focus of its own, so that it
// never takes the focus away from where the player is.
class SpeedButtonPeer : public ButtonPeer {
public:
    using ButtonPeer::ButtonPeer;
    ~SpeedButtonPeer() override
    {
        if (form_.tooltips() && hwnd_) {
            TOOLINFOW tool = toolInfo();
            SendMessageW(form_.tooltips(), TTM_DELTOOLW, 0, LPARAM(&tool));
        }
    }
    void create(HWND parent) override
    {
        attach(makeChild(L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, 0, parent), true);
        syncGlyph();
        addTool();
    }
    // Its tip, once the form has its tooltips.
    void addTool()
    {
        if (!form_.tooltips())
            return;
        TOOLINFOW tool = toolInfo();
        SendMessageW(form_.tooltips(), TTM_ADDTOOLW, 0, LPARAM(&tool));
    }
    bool takesFocus() const override { return false; }
    bool showsCaption() const override { return false; }
    void syncHint() override
    {
        if (!form_.tooltips())
            return;
        TOOLINFOW tool = toolInfo();
        SendMessageW(form_.tooltips(), TTM_UPDATETIPTEXTW, 0, LPARAM(&tool));
    }
    bool handle(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (control_.reachable()) {
                pressed_ = true;
                SetCapture(hwnd_);
                original(BM_SETSTATE, TRUE, 0);
            }
            result = 0;
            return true;
        case WM_MOUSEMOVE:
            if (pressed_)
                original(BM_SETSTATE, inside(lParam), 0);
            return false;
        case WM_LBUTTONUP:
            if (pressed_) {
                const bool click = inside(lParam);
                pressed_ = false;
                original(BM_SETSTATE, FALSE, 0);
                ReleaseCapture();
                if (click)
                    form_.click(control_, hwnd_, false);
            }
            result = 0;
            return true;
        case WM_CAPTURECHANGED:
            if (pressed_) {
                pressed_ = false;
                original(BM_SETSTATE, FALSE, 0);
            }
            return false;
        case WM_SETFOCUS:
            result = 0;
            return true;
        default:
            return false;
        }
    }

protected:
    void syncGlyph() override
    {
        if (auto* speed = dynamic_cast<ui::SpeedButton*>(&control_))
            setGlyph(speed->glyph(), kSpeedButtonGlyph);
    }

private:
    bool inside(LPARAM lParam) const
    {
        RECT r;
        GetClientRect(hwnd_, &r);
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        return PtInRect(&r, p);
    }
    TOOLINFOW toolInfo()
    {
        text_ = toWide(control_.showHint() ? control_.hint() : std::string());
        TOOLINFOW tool {};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = GetParent(hwnd_);
        tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
        tool.lpszText = text_.data();
        return tool;
    }
    bool pressed_ = false;
    std::wstring text_;
};

// Read-only text fields refuse the mouse while their container takes no
// input: the counters and the rules text are for display only.
bool refusedWhileUnreachable(const ui::Control& control, UINT msg, LRESULT& result)
{
    if (control.reachable())
        return false;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        result = 0;
        return true;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        result = TRUE;
        return true;
    default:
        return false;
    }
}

class EditPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;
    void create(HWND parent) override
    {
        auto* edit = dynamic_cast<ui::Edit*>(&control_);
        const DWORD style
            = ES_AUTOHSCROLL | WS_TABSTOP | (edit && edit->readOnly() ? ES_READONLY : 0);
        attach(makeChild(L"EDIT", style, WS_EX_CLIENTEDGE, parent), true);
    }
    bool takesFocus() const override { return control_.tabOrder() >= 0 && control_.reachable(); }
    bool followsEnabled() const override { return false; }
    void syncFont() override
    {
        WindowPeer::syncFont();
        // The text right inside the frame, as on Linux; a new font brings
        // margins of its own.
        SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    }
    bool handle(UINT msg, WPARAM, LPARAM, LRESULT& result) override
    {
        return refusedWhileUnreachable(control_, msg, result);
    }
};

// A memo; a hidden one takes its lines only when it is shown, so that a
// buffer filled line by line costs no window text.
class MemoPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;
    void create(HWND parent) override
    {
        auto& memo = static_cast<ui::Memo&>(control_);
        const DWORD style = ES_MULTILINE | (memo.readOnly() ? ES_READONLY : 0);
        attach(makeChild(L"EDIT", style, WS_EX_CLIENTEDGE, parent), true);
    }
    bool takesFocus() const override { return control_.tabOrder() >= 0 && control_.reachable(); }
    bool followsEnabled() const override { return false; }
    bool showsCaption() const override { return false; }
    void syncFont() override
    {
        WindowPeer::syncFont();
        SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    }
    void syncAll() override
    {
        WindowPeer::syncAll();
        syncLines();
    }
    void syncVisible() override
    {
        if (control_.visible() && stale_)
            applyLines();
        WindowPeer::syncVisible();
    }
    void syncLines() override
    {
        stale_ = true;
        if (control_.visible())
            applyLines();
    }
    bool handle(UINT msg, WPARAM, LPARAM, LRESULT& result) override
    {
        return refusedWhileUnreachable(control_, msg, result);
    }

private:
    void applyLines()
    {
        std::string text;
        const auto& lines = static_cast<ui::Memo&>(control_).lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i)
                text += "\r\n";
            text += lines[i];
        }
        SetWindowTextW(hwnd_, toWide(text).c_str());
        stale_ = false;
    }
    bool stale_ = false;
};

// Static texts, and labels outside a cell grid: a caption on one line, on
// its container's background.
class StaticPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;
    void create(HWND parent) override
    {
        attach(makeChild(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, parent), true);
    }
    bool followsEnabled() const override { return false; }
    HBRUSH colours(HDC dc) override
    {
        SetTextColor(dc, resolveColor(control_.font().color));
        SetBkMode(dc, TRANSPARENT);
        const ui::Control* under = control_.parent() ? control_.parent() : &control_;
        return brushFor(under->color());
    }
    bool handle(UINT msg, WPARAM, LPARAM, LRESULT& result) override
    {
        if (msg == WM_NCHITTEST) {
            // Presses go to the container, as on a painted label.
            result = HTTRANSPARENT;
            return true;
        }
        return false;
    }
};

class MenuItemPeer : public ui::ControlPeer {
public:
    MenuItemPeer(ui::MenuItem& item, HMENU menu, UINT id, HWND form)
        : item_(item)
        , menu_(menu)
        , id_(id)
        , form_(form)
    {
    }
    void changed(ui::Property property) override
    {
        if (property == ui::Property::Enabled) {
            EnableMenuItem(menu_, id_, MF_BYCOMMAND | (item_.enabled() ? MF_ENABLED : MF_GRAYED));
            DrawMenuBar(form_);
        } else if (property == ui::Property::Caption) {
            MENUITEMINFOW info {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STRING;
            std::wstring text = toWide(item_.caption());
            info.dwTypeData = text.data();
            SetMenuItemInfoW(menu_, id_, FALSE, &info);
            DrawMenuBar(form_);
        }
    }

private:
    ui::MenuItem& item_;
    HMENU menu_;
    UINT id_;
    HWND form_;
};

} // namespace

std::unique_ptr<ui::ControlPeer> makeMenuItemPeer(
    ui::MenuItem& item, HMENU menu, UINT id, HWND form)
{
    return std::make_unique<MenuItemPeer>(item, menu, id, form);
}

void addToolTip(WindowPeer& peer)
{
    if (auto* speed = dynamic_cast<SpeedButtonPeer*>(&peer))
        speed->addTool();
}

namespace {

std::unique_ptr<WindowPeer> makePeer(ui::Control& control, FormPeer& form)
{
    if (dynamic_cast<ui::SpeedButton*>(&control))
        return std::make_unique<SpeedButtonPeer>(control, form);
    if (dynamic_cast<ui::Button*>(&control))
        return std::make_unique<ButtonPeer>(control, form);
    if (dynamic_cast<ui::Panel*>(&control))
        return std::make_unique<PanelPeer>(control, form);
    if (dynamic_cast<ui::GroupBox*>(&control))
        return std::make_unique<GroupBoxPeer>(control, form);
    if (dynamic_cast<ui::Edit*>(&control))
        return std::make_unique<EditPeer>(control, form);
    if (dynamic_cast<ui::Memo*>(&control))
        return std::make_unique<MemoPeer>(control, form);
    if (dynamic_cast<ui::StaticText*>(&control))
        return std::make_unique<StaticPeer>(control, form);
    // A label among a grid's cells is painted with them; any other has a
    // window, so that it stays one for whoever looks at the window tree.
    if (dynamic_cast<ui::Label*>(&control) && control.parent() && !control.parent()->cellGrid())
        return std::make_unique<StaticPeer>(control, form);
    return nullptr;
}

void realiseChildren(ui::Control& parent, HWND parentWindow, FormPeer& form)
{
    // A grid's cells and labels are painted by it: passed over at once, as
    // the board has thousands.
    const bool grid = parent.cellGrid() != nullptr;
    for (ui::Control* child : parent.children()) {
        if ((grid && child->isGraphic()) || dynamic_cast<ui::MainMenu*>(child))
            continue;
        std::unique_ptr<WindowPeer> peer = makePeer(*child, form);
        if (!peer)
            continue;
        WindowPeer* raw = peer.get();
        raw->create(parentWindow);
        child->setPeer(std::move(peer));
        raw->syncAll();
        if (raw->holdsChildren())
            realiseChildren(*child, raw->hwnd(), form);
    }
}

FormPeer* formOf(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    return dynamic_cast<FormPeer*>(peerOf(GetAncestor(hwnd, GA_ROOT)));
}

} // namespace

HWND realise(ui::Form& form, HICON icon)
{
    if (auto* existing = dynamic_cast<FormPeer*>(form.peer()))
        return existing->hwnd();
    auto peer = std::make_unique<FormPeer>(form, icon);
    FormPeer* raw = peer.get();
    raw->create(nullptr);
    form.setPeer(std::move(peer));
    // At the zoom that fits the monitor of its place, before any control is
    // made, so that each is made at its size.
    raw->chooseZoom();
    raw->syncAll();
    realiseChildren(form, raw->hwnd(), *raw);
    raw->finish();
    return raw->hwnd();
}

void showRealised(ui::Form& form)
{
    if (auto* peer = dynamic_cast<FormPeer*>(form.peer()))
        peer->show();
}

HWND windowOf(const ui::Control& control)
{
    auto* peer = dynamic_cast<WindowPeer*>(control.peer());
    return peer ? peer->hwnd() : nullptr;
}

void showChangesNow()
{
    if (boardInInput)
        showBoardChanges(*boardInInput);
}

bool preTranslate(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    FormPeer* form = formOf(msg.hwnd);
    return form && form->preTranslate(msg);
}

void dispatch(const MSG& msg)
{
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    keyboardDepth += key;
    DispatchMessageW(&msg);
    keyboardDepth -= key;
}

} // namespace ui::win32
