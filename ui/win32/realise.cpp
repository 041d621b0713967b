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

namespace {

std::unique_ptr<WindowPeer> makePeer(ui::Control& control, FormPeer& form)
{
    if (dynamic_cast<ui::SpeedButton*>(&control))
        return makeSpeedButtonPeer(control, form);
    if (dynamic_cast<ui::Button*>(&control))
        return makeButtonPeer(control, form);
    if (dynamic_cast<ui::Panel*>(&control))
        return makePanelPeer(control, form);
    if (dynamic_cast<ui::GroupBox*>(&control))
        return makeGroupBoxPeer(control, form);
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
