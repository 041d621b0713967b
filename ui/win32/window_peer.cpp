#include "ui/win32/window_peer.h"

#include "ui/input.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/style.h"

#include <windowsx.h>

// A window peer's own window: made and hooked, kept in step with its control,
// and its messages and presses.

namespace ui::win32 {

std::unordered_map<HWND, WindowPeer*> peersByWindow;
int keyboardDepth = 0;
WindowPeer* gridInInput = nullptr;

WindowPeer* peerOf(HWND hwnd)
{
    auto it = peersByWindow.find(hwnd);
    return it == peersByWindow.end() ? nullptr : it->second;
}

WindowPeer* windowPeerOf(const ui::Control& control)
{
    switch (control.kind()) {
    case ui::ControlKind::MainMenu:
    case ui::ControlKind::MenuItem:
        return nullptr;
    default:
        return static_cast<WindowPeer*>(control.peer());
    }
}

FormPeer* formPeerOf(const ui::Control& form)
{
    if (form.kind() != ui::ControlKind::Form)
        return nullptr;
    return static_cast<FormPeer*>(windowPeerOf(form));
}

namespace {

RECT toRECT(const ui::Rect& r)
{
    return { r.left, r.top, r.left + r.width, r.top + r.height };
}

// The window procedures of the native controls that a peer hooks. Swapped
// by hand, not with SetWindowSubclass: Wine's comctl32 finds a subclass
// through a window property, which costs a round trip to its server on
// every message.
std::unordered_map<HWND, WNDPROC> nativeProcs;

// How deep the native procedures run: a message that comes in meanwhile is
// one they sent themselves.
int nativeDepth = 0;

LRESULT nativeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto it = nativeProcs.find(hwnd);
    if (it == nativeProcs.end())
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const WNDPROC native = it->second;
    if (msg == WM_NCDESTROY)
        nativeProcs.erase(it);
    ++nativeDepth;
    const LRESULT result = CallWindowProcW(native, hwnd, msg, wParam, lParam);
    --nativeDepth;
    return result;
}

LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The peer is passed over for the last message, so that nativeProc is reached and can drop its
    // entry.
    WindowPeer* peer = msg == WM_NCDESTROY ? nullptr : peerOf(hwnd);
    LRESULT result = 0;
    if (peer && peer->common(msg, wParam, lParam, result))
        return result;
    return nativeProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ownWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowPeer* peer = peerOf(hwnd);
    LRESULT result = 0;
    if (peer && peer->common(msg, wParam, lParam, result))
        return result;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

void registerClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ownWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The second press of a quick pair now arrives as a double-click message, which handle treats
    // like a single press.
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kPanelClass;
    RegisterClassExW(&wc);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
}

ui::Zoom WindowPeer::zoom() const
{
    return form_.zoom();
}

bool WindowPeer::insideNative()
{
    return nativeDepth > 0;
}

LRESULT WindowPeer::original(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return nativeProc(hwnd_, msg, wParam, lParam);
}

void WindowPeer::attach(HWND hwnd, bool subclass)
{
    hwnd_ = hwnd;
    peersByWindow[hwnd] = this;
    // The former procedure is kept for nativeProc. Windows of the classes registered here reach
    // their peer through ownWindowProc without a swap.
    if (subclass)
        nativeProcs[hwnd] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    if (&form_ != this && form_.accessibility())
        form_.accessibility()->bindWindow(hwnd, control_);
}

void WindowPeer::release()
{
    if (!hwnd_)
        return;
    // Its last messages go to the native procedure alone.
    peersByWindow.erase(hwnd_);
    // This sends messages before it returns, and in the destructor the derived overrides are
    // already gone, so the peer has to be out of the map by now.
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

void WindowPeer::changed(ui::Property property)
{
    if (!hwnd_)
        return;
    // While a grid handles input, texts follow its cells onto the screen.
    const bool deferred = gridInInput && &form_ != this
        && (property == ui::Property::Caption || property == ui::Property::Visible);
    if (deferred)
        form_.defer(hwnd_, property);
    else
        mirror(property);
    if (property == ui::Property::Visible && control_.visible() && control_.announced()
        && form_.accessibility())
        form_.accessibility()->shown(control_);
    if (form_.accessibility())
        form_.accessibility()->changed(control_, property);
}

void WindowPeer::childChanged(ui::Control& child, ui::Property property)
{
    if (!hwnd_)
        return;
    // Only what the child covers is painted again.
    queueRepaint(pixelRect(child));
    if (property == ui::Property::Visible && child.visible() && child.announced()
        && form_.accessibility())
        form_.accessibility()->shown(child);
    if (form_.accessibility())
        form_.accessibility()->changed(child, property);
}

RECT WindowPeer::pixelRect(const ui::Control& child) const
{
    return toRECT(zoom().toPixels(child.bounds()));
}

void WindowPeer::syncBounds()
{
    const ui::Rect r = zoom().toPixels(control_.bounds());
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height,
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void WindowPeer::syncFont()
{
    // The window only borrows the font, which fontFor keeps, so the previous one is not deleted
    // here.
    SendMessageW(hwnd_, WM_SETFONT, WPARAM(fontFor(zoom().font(control_.font()))), TRUE);
}

// The two DC colours serve the text and the ground right behind it, the returned brush the rest;
// brushFor keeps the brush, so nobody may delete it.
HBRUSH WindowPeer::colours(HDC dc)
{
    SetTextColor(dc, resolveColor(control_.font().color));
    SetBkColor(dc, resolveColor(control_.color()));
    return brushFor(control_.color());
}

void WindowPeer::paintBackground(HDC dc, const RECT& area)
{
    FillRect(dc, &area, brushFor(control_.color()));
}

bool WindowPeer::common(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_COMMAND:
        if (lParam) {
            if (WindowPeer* child = peerOf(reinterpret_cast<HWND>(lParam))) {
                child->command(HIWORD(wParam));
                result = 0;
                return true;
            }
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (WindowPeer* child = peerOf(reinterpret_cast<HWND>(lParam))) {
            result = reinterpret_cast<LRESULT>(child->colours(reinterpret_cast<HDC>(wParam)));
            return true;
        }
        break;
    case WM_GETOBJECT:
        if (FormAccessibility* a = form_.accessibility())
            if (const LRESULT answer = a->answer(hwnd_, wParam, lParam); answer != 0) {
                result = answer;
                return true;
            }
        break;
    case WM_SETFOCUS:
        form_.noteFocus(*this);
        break;
    case WM_QUERYUISTATE:
        // The form keeps the state itself: not every desktop keeps it for
        // each window (Wine answers that nothing is hidden).
        result = form_.focusCuesShown() ? 0 : UISF_HIDEFOCUS | UISF_HIDEACCEL;
        return true;
    case kFlushRepaints:
        flushRepaints();
        result = 0;
        return true;
    default:
        break;
    }
    return handle(msg, wParam, lParam, result);
}

bool WindowPeer::handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!holdsChildren())
        return false;
    switch (msg) {
    case WM_ERASEBKGND:
        // Claims the erasing as done, so that no default fill flashes up before WM_PAINT.
        result = 1;
        return true;
    case WM_PAINT:
        paint();
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        mouse(msg, wParam, lParam);
        result = 0;
        return true;
    default:
        return false;
    }
}

bool WindowPeer::mouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ui::MouseButton button = ui::MouseButton::Left;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK)
        button = ui::MouseButton::Right;
    else if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK)
        button = ui::MouseButton::Middle;
    unsigned shift = ui::ShiftNone;
    if (wParam & MK_SHIFT)
        shift |= ui::ShiftShift;
    if (wParam & MK_CONTROL)
        shift |= ui::ShiftCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ui::ShiftAlt;
    const ui::Zoom z = zoom();
    GridInput input(*this);
    return ui::sendMouseDown(control_, button, ui::ShiftState(shift),
        z.toLayout(GET_X_LPARAM(lParam)), z.toLayout(GET_Y_LPARAM(lParam)));
}

HWND WindowPeer::makeChild(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent)
{
    // Made in its place and shown or hidden as it will be: each window
    // moved or shown later costs the desktop a round of messages.
    // Made in its place, with its text, shown or hidden and enabled or not
    // as it will be: each change later costs Wine a round trip to its server.
    const ui::Rect r = zoom().toPixels(control_.bounds());
    // Tells the next syncAll that creation has settled caption, bounds, visibility and enabling,
    // so it sends the font alone; syncAll clears the flag again.
    madeInPlace_ = true;
    if (control_.visible())
        style |= WS_VISIBLE;
    if (followsEnabled() && !control_.enabled())
        style |= WS_DISABLED;
    const std::wstring text = showsCaption() ? toWide(control_.caption()) : std::wstring();
    return CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | style, r.left,
        r.top, r.width, r.height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

WindowPeer::GridInput::GridInput(WindowPeer& peer)
    : peer_(peer.control_.cellGrid() ? &peer : nullptr)
    , outer_(gridInInput)
{
    if (peer_)
        gridInInput = peer_;
}

WindowPeer::GridInput::~GridInput()
{
    if (!peer_)
        return;
    gridInInput = outer_;
    if (!outer_)
        showGridChanges(*peer_);
}

void showGridChanges(WindowPeer& grid)
{
    grid.paintNow();
    grid.form().applyDeferred();
}

} // namespace ui::win32
