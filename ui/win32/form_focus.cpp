#include "ui/button.h"
#include "ui/input.h"
#include "ui/speed_button.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

// Where the form's focus goes: its Tab stops, after a click that disabled
// the focused control, and the keys the form takes first.

namespace ui::win32 {

namespace {

bool isPushButton(const ui::Control& c)
{
    return c.kind() == ControlKind::Button || c.kind() == ControlKind::BitButton;
}

wchar_t upper(wchar_t c)
{
    CharUpperBuffW(&c, 1);
    return c;
}

// A caption's access key, in upper case, or 0.
wchar_t accessKeyOf(const std::string& caption)
{
    const std::wstring text = toWide(caption);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return upper(text[i + 1]);
        ++i;
    }
    return 0;
}

} // namespace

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
}

void FormPeer::collectStops(const ui::Control& parent, std::vector<WindowPeer*>& stops) const
{
    std::vector<ui::Control*> kids;
    for (ui::Control* c : parent.children())
        if (dynamic_cast<WindowPeer*>(c->peer()))
            kids.push_back(c);
    std::stable_sort(kids.begin(), kids.end(), [](const ui::Control* a, const ui::Control* b) {
        auto key = [](const ui::Control* c) { return c->tabOrder() < 0 ? INT_MAX : c->tabOrder(); };
        return key(a) < key(b);
    });
    for (ui::Control* c : kids) {
        auto* peer = static_cast<WindowPeer*>(c->peer());
        // A cell grid is a stop of its own, before anything inside.
        if (peer->takesFocus())
            stops.push_back(peer);
        if (peer->holdsChildren())
            collectStops(*c, stops);
    }
}

std::vector<WindowPeer*> FormPeer::focusStops() const
{
    std::vector<WindowPeer*> stops;
    collectStops(form_, stops);
    return stops;
}

void FormPeer::focusTo(HWND window)
{
    SetFocus(window ? window : hwnd_);
}

void FormPeer::showFocusCues()
{
    setFocusCues(true);
}

void FormPeer::moveFocus(int direction)
{
    const std::vector<WindowPeer*> stops = focusStops();
    if (stops.empty())
        return;
    const HWND focus = GetFocus();
    auto at = std::find_if(
        stops.begin(), stops.end(), [focus](WindowPeer* p) { return p->hwnd() == focus; });
    std::size_t next;
    if (at == stops.end())
        next = direction > 0 ? 0 : stops.size() - 1;
    else
        next = (std::size_t(at - stops.begin()) + stops.size() + std::size_t(direction))
            % stops.size();
    focusTo(stops[next]->hwnd());
}

void FormPeer::noteFocus(WindowPeer& peer)
{
    lastFocus_ = peer.hwnd();
    if (accessibility_)
        accessibility_->focusChanged(&peer == this ? nullptr : &peer.control());
}

void FormPeer::click(ui::Control& control, HWND window, bool byKeyboard)
{
    const std::vector<WindowPeer*> before = focusStops();
    const bool hadFocus = GetFocus() == window || GetFocus() == nullptr;
    ui::sendClick(control);
    if (form_.isClosed() || control.enabled() || !hadFocus)
        return;
    // The control disabled itself. After a mouse click no control takes
    // the focus, so that a key pressed next does nothing by surprise; after
    // a key, it goes where the control names, else on to the next stop.
    if (!byKeyboard) {
        focusTo(hwnd_);
        return;
    }
    const std::vector<WindowPeer*> after = focusStops();
    if (ui::Control* next = control.focusAfterDisabling())
        for (WindowPeer* p : after)
            if (&p->control() == next) {
                focusTo(p->hwnd());
                return;
            }
    auto self = std::find_if(
        before.begin(), before.end(), [&](WindowPeer* p) { return &p->control() == &control; });
    for (auto it = self; it != before.end(); ++it)
        if (std::find(after.begin(), after.end(), *it) != after.end()) {
            focusTo((*it)->hwnd());
            return;
        }
    focusTo(after.empty() ? hwnd_ : after.front()->hwnd());
}

bool FormPeer::accessKey(wchar_t key)
{
    for (WindowPeer* p : focusStops())
        if (isPushButton(p->control()) && accessKeyOf(p->control().caption()) == key) {
            showFocusCues();
            click(p->control(), p->hwnd(), true);
            return true;
        }
    return false;
}

bool FormPeer::preTranslate(const MSG& msg)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (msg.message == WM_KEYDOWN) {
        WindowPeer* focused = peerOf(GetFocus());
        switch (msg.wParam) {
        case VK_TAB:
            if (ctrl || alt)
                return false;
            showFocusCues();
            moveFocus(shift ? -1 : 1);
            return true;
        case VK_RETURN:
            // Return presses the focused button, as Space does; a key held
            // down presses once.
            if (ctrl || alt || !focused || !isPushButton(focused->control()))
                return false;
            showFocusCues();
            if (!(msg.lParam & (1 << 30))) {
                ++keyboardDepth;
                click(focused->control(), focused->hwnd(), true);
                --keyboardDepth;
            }
            return true;
        case VK_SPACE:
            if (focused && focused != this)
                showFocusCues();
            return false;
        case VK_OEM_PLUS:
        case VK_ADD:
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
        case '0':
        case VK_NUMPAD0:
            if (!ctrl || alt)
                return false;
            if (msg.wParam == VK_OEM_PLUS || msg.wParam == VK_ADD)
                zoomIn();
            else if (msg.wParam == VK_OEM_MINUS || msg.wParam == VK_SUBTRACT)
                zoomOut();
            else
                zoomToFit();
            return true;
        default:
            return false;
        }
    }
    if (msg.message == WM_SYSKEYDOWN && alt && !ctrl) {
        const auto key = wchar_t(MapVirtualKeyW(UINT(msg.wParam), MAPVK_VK_TO_CHAR) & 0xFFFF);
        if (key && accessKey(upper(key)))
            return true;
    }
    return false;
}

} // namespace ui::win32
