#include "ui/input.h"
#include "ui/keyboard.h"
#include "ui/win32/form_peer.h"

#include <vector>

// The form's side of the focus and the keys: the rules are ui's, this file
// turns Windows' keys into them and moves the native focus.

namespace ui::win32 {

namespace {

WindowPeer* peerOf(const ui::Control& control)
{
    return windowPeerOf(control);
}

} // namespace

ui::KeyPress keyPressOf(WPARAM key, LPARAM flags)
{
    ui::KeyPress k;
    switch (key) {
    case VK_TAB:
        k.key = ui::Key::Tab;
        break;
    case VK_RETURN:
        k.key = ui::Key::Return;
        // The keypad's Enter is the extended one.
        k.keypad = (flags & (1 << 24)) != 0;
        break;
    case VK_ESCAPE:
        k.key = ui::Key::Escape;
        break;
    case VK_SPACE:
        k.key = ui::Key::Space;
        break;
    case VK_LEFT:
        k.key = ui::Key::Left;
        break;
    case VK_RIGHT:
        k.key = ui::Key::Right;
        break;
    case VK_UP:
        k.key = ui::Key::Up;
        break;
    case VK_DOWN:
        k.key = ui::Key::Down;
        break;
    case VK_HOME:
        k.key = ui::Key::Home;
        break;
    case VK_END:
        k.key = ui::Key::End;
        break;
    case VK_ADD:
        k.keypad = true;
        [[fallthrough]];
    case VK_OEM_PLUS:
        // The key that types '+' on this layout, or '=' where Plus is the
        // shifted '='.
        k.key = ui::Key::Plus;
        break;
    case VK_SUBTRACT:
        k.keypad = true;
        [[fallthrough]];
    case VK_OEM_MINUS:
        k.key = ui::Key::Minus;
        break;
    case VK_NUMPAD0:
        k.keypad = true;
        [[fallthrough]];
    case '0':
        k.key = ui::Key::Zero;
        break;
    default:
        break;
    }
    k.character = char32_t(MapVirtualKeyW(UINT(key), MAPVK_VK_TO_CHAR) & 0xFFFF);
    k.shift = GetKeyState(VK_SHIFT) < 0;
    k.ctrl = GetKeyState(VK_CONTROL) < 0;
    k.alt = GetKeyState(VK_MENU) < 0;
    k.meta = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0;
    k.autoRepeat = (flags & (1 << 30)) != 0;
    return k;
}

void FormPeer::setFocusCues(bool shown)
{
    if (focusCuesShown_ == shown)
        return;
    focusCuesShown_ = shown;
    // Every window of the form is told itself: not every desktop passes the
    // state on from the top.
    const WPARAM state = MAKEWPARAM(shown ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL);
    SendMessageW(hwnd_, WM_CHANGEUISTATE, state, 0);
    for (const auto& [window, peer] : peersByWindow)
        if (&peer->form() == this)
            SendMessageW(window, WM_UPDATEUISTATE, state, 0);
    if (shown)
        if (WindowPeer* focused = win32::peerOf(GetFocus()))
            focused->cuesNowShown();
}

std::vector<WindowPeer*> FormPeer::focusStops() const
{
    std::vector<WindowPeer*> stops;
    for (ui::Control* c : ui::focusStops(form_))
        if (WindowPeer* p = peerOf(*c))
            stops.push_back(p);
    return stops;
}

// A null window puts the focus on the form itself, which means on no control.
void FormPeer::focusTo(HWND window)
{
    SetFocus(window ? window : hwnd_);
}

void FormPeer::focusTo(const ui::Control* control)
{
    WindowPeer* p = control ? peerOf(*control) : nullptr;
    focusTo(p ? p->hwnd() : hwnd_);
}

void FormPeer::showFocusCues()
{
    setFocusCues(true);
}

// Keeps the window that WM_ACTIVATE gives the focus back to. The form itself counts too, and is
// reported to accessibility as no control.
void FormPeer::noteFocus(WindowPeer& peer)
{
    lastFocus_ = peer.hwnd();
    if (accessibility_)
        accessibility_->focusChanged(&peer == this ? nullptr : &peer.control());
}

void FormPeer::click(ui::Control& control, HWND window, bool byKeyboard)
{
    const std::vector<ui::Control*> before = ui::focusStops(form_);
    const bool hadFocus = GetFocus() == window || GetFocus() == nullptr;
    ui::sendClick(control);
    if (form_.isClosed() || control.enabled() || !hadFocus)
        return;
    focusTo(ui::focusAfterDisabled(
        form_, control, before, byKeyboard ? ui::InputSource::Keyboard : ui::InputSource::Mouse));
}

bool FormPeer::preTranslate(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    const ui::KeyPress key = keyPressOf(msg.wParam, msg.lParam);
    WindowPeer* focusedPeer = win32::peerOf(GetFocus());
    ui::Control* focused = focusedPeer && focusedPeer != this ? &focusedPeer->control() : nullptr;
    // Any key, the very first one too (Alt for the menu, an arrow on the
    // grid, a key the native control takes), shows the focus and the access
    // keys, as the desktop does.
    showFocusCues();
    const ui::KeyAction action = ui::keyAction(form_, focused, key);
    using Kind = ui::KeyAction::Kind;
    switch (action.kind) {
    case Kind::None:
        return false;
    case Kind::Swallow:
        return true;
    case Kind::Focus:
        focusTo(action.control);
        return true;
    case Kind::Press:
        if (WindowPeer* p = peerOf(*action.control)) {
            ++keyboardDepth;
            click(*action.control, p->hwnd(), true);
            --keyboardDepth;
        }
        return true;
    case Kind::GridStep:
    case Kind::PressCell:
        // The grid's own window takes them, as it is the one focused.
        return false;
    case Kind::Zoom:
        switch (action.zoom) {
        case ui::ZoomCommand::In:
            zoomIn();
            break;
        case ui::ZoomCommand::Out:
            zoomOut();
            break;
        case ui::ZoomCommand::Fit:
            zoomToFit();
            break;
        }
        return true;
    }
    return false;
}

} // namespace ui::win32
