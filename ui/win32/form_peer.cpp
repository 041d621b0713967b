#include "ui/win32/form_peer.h"

#include "ui/application.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/win32/peer_kinds.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <commctrl.h>

// The form's window: made with its menu bar, shown, and its messages. How it
// fits its monitor is in form_zoom.cpp, where its focus goes in
// form_focus.cpp.

namespace ui::win32 {

namespace {

constexpr UINT kFirstMenuId = 100;

} // namespace

FormPeer::~FormPeer()
{
    accessibility_.reset();
    if (menu_ && hwnd_)
        SetMenu(hwnd_, nullptr);
    if (menu_)
        DestroyMenu(menu_);
    if (tooltips_)
        DestroyWindow(tooltips_);
    if (hwnd_ && form_.isClosed() && IsWindowVisible(hwnd_)) {
        // The main window, closed: the application ends, and the system
        // takes the window down with the program, without waiting for a
        // window manager to let it go.
        peersByWindow.erase(hwnd_);
        hwnd_ = nullptr;
    }
}

void FormPeer::create(HWND)
{
    registerClasses();
    // Made with its caption and menu bar at the layout's place and size: the
    // zoom of the monitor there sizes it afterwards, once.
    const std::vector<MenuEntry> entries = buildMenu();
    HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, toWide(form_.caption()).c_str(),
        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form_.left(), form_.top(), form_.width(),
        form_.height(), nullptr, menu_, GetModuleHandleW(nullptr), nullptr);
    attach(hwnd, false);
    madeInPlace_ = true;
    for (const MenuEntry& entry : entries)
        entry.item->setPeer(makeMenuItemPeer(*entry.item, entry.popup, entry.id, hwnd));
    accessibility_ = std::make_unique<FormAccessibility>(
        hwnd, form_, [this](const ui::Control& c) { return screenRectOf(c); });
}

void FormPeer::syncBounds()
{
    // The frame's place as the layout gives it, then inside the free area.
    SetWindowPos(hwnd_, nullptr, form_.left(), form_.top(), 0, 0,
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    showZoom();
}

std::vector<FormPeer::MenuEntry> FormPeer::buildMenu()
{
    std::vector<MenuEntry> entries;
    ui::MainMenu* bar = form_.menu();
    if (!bar)
        return entries;
    menu_ = CreateMenu();
    for (ui::Control* title : bar->children()) {
        if (title->kind() != ui::ControlKind::MenuItem)
            continue;
        HMENU popup = CreatePopupMenu();
        for (ui::Control* entry : title->children()) {
            if (entry->kind() != ui::ControlKind::MenuItem)
                continue;
            auto* item = static_cast<ui::MenuItem*>(entry);
            const UINT id = kFirstMenuId + UINT(menuItems_.size());
            menuItems_.push_back(item);
            AppendMenuW(popup, MF_STRING | (item->enabled() ? MF_ENABLED : MF_GRAYED), id,
                toWide(item->caption()).c_str());
            entries.push_back({ item, popup, id });
        }
        AppendMenuW(menu_, MF_POPUP, UINT_PTR(popup), toWide(title->caption()).c_str());
    }
    return entries;
}

void FormPeer::finish()
{
    // Nothing shows a focus frame until the keyboard is used.
    setFocusCues(false);
}

void FormPeer::show()
{
    // A shortcut set to start the program minimised or maximised says so in the
    // start-up information, which only ShowWindow follows.
    STARTUPINFOW start {};
    start.cb = sizeof start;
    GetStartupInfoW(&start);
    const bool stateAsked = (start.dwFlags & STARTF_USESHOWWINDOW) && !tooltips_
        && start.wShowWindow != SW_SHOWNORMAL && start.wShowWindow != SW_SHOW
        && start.wShowWindow != SW_SHOWDEFAULT;
    if (stateAsked) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
    } else {
        // Shown without the redraw that ShowWindow does, which has Wine paint
        // each control's frame and erase its background one by one, and then
        // painted once, frames and all.
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
            SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        RedrawWindow(
            hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    UpdateWindow(hwnd_);
    // On the screen before what no one sees in the first moment, the icon
    // and the tooltips, which take Wine about as long as a dozen controls.
    MSG none;
    PeekMessageW(&none, hwnd_, kNoMessage, kNoMessage, PM_NOREMOVE);
    if (!tooltips_) {
        if (icon_) {
            SendMessageW(hwnd_, WM_SETICON, ICON_BIG, LPARAM(icon_));
            SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, LPARAM(icon_));
        }
        tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
            WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        for (const auto& [window, peer] : peersByWindow)
            if (&peer->form() == this)
                addToolTip(*peer);
    }
    const std::vector<WindowPeer*> stops = focusStops();
    focusTo(stops.empty() ? hwnd_ : stops.front()->hwnd());
}

void FormPeer::defer(HWND window, ui::Property property)
{
    const std::pair change { window, property };
    if (std::find(deferred_.begin(), deferred_.end(), change) == deferred_.end())
        deferred_.push_back(change);
}

void FormPeer::applyDeferred()
{
    std::vector<std::pair<HWND, ui::Property>> changes;
    changes.swap(deferred_);
    for (const auto& [window, property] : changes)
        if (WindowPeer* peer = peerOf(window))
            property == ui::Property::Visible ? peer->syncVisible() : peer->syncCaption();
}

void FormPeer::menuCommand(UINT id)
{
    if (id < kFirstMenuId || id - kFirstMenuId >= menuItems_.size())
        return;
    ui::MenuItem& item = *menuItems_[id - kFirstMenuId];
    const HWND focus = GetFocus();
    ui::sendClick(item);
    if (form_.isClosed())
        return;
    // A command that disabled the focused control leaves no control focused.
    if (WindowPeer* p = peerOf(focus); p && p != this && !p->control().reachable())
        focusTo(hwnd_);
}

RECT FormPeer::screenRectOf(const ui::Control& control) const
{
    RECT r {};
    if (WindowPeer* peer = windowPeerOf(control)) {
        GetWindowRect(peer->hwnd(), &r);
        return r;
    }
    const ui::Control* parent = control.parent();
    WindowPeer* holder = parent ? windowPeerOf(*parent) : nullptr;
    if (!holder || !control.isGraphic())
        return r;
    r = holder->pixelRect(control);
    MapWindowPoints(holder->hwnd(), HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool FormPeer::handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 0) {
            menuCommand(LOWORD(wParam));
            result = 0;
            return true;
        }
        break;
    case WM_CLOSE:
        // The close box ends the application; nothing is asked.
        ui::Application::instance().guard([this] { form_.close(); });
        result = 0;
        return true;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            // Back where the focus was, which may be no control at all.
            focusTo(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : hwnd_);
            result = 0;
            return true;
        }
        break;
    case WM_UPDATEUISTATE:
        // The desktop's own word on the cues, as after Alt or a key that a
        // dialog's keyboard handling took; DefWindowProc passes it on.
        if (HIWORD(wParam) & UISF_HIDEFOCUS) {
            if (LOWORD(wParam) == UIS_CLEAR && !focusCuesShown_) {
                focusCuesShown_ = true;
                if (WindowPeer* focused = win32::peerOf(GetFocus()))
                    focused->cuesNowShown();
            } else if (LOWORD(wParam) == UIS_SET)
                focusCuesShown_ = false;
        }
        break;
    case WM_SIZE:
        followClientArea();
        break;
    case WM_DPICHANGED: {
        // Another monitor or resolution: where the desktop suggests, fitted
        // again, cells square and whole.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        fitMonitor();
        result = 0;
        return true;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        forgetSystemColors();
        InvalidateRect(hwnd_, nullptr, TRUE);
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
        break;
    default:
        break;
    }
    return WindowPeer::handle(msg, wParam, lParam, result);
}

} // namespace ui::win32
