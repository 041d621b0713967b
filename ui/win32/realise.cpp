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
#include "ui/win32/form_accessibility.h"
#include "ui/win32/glyphs.h"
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

const wchar_t kFormClass[] = L"UiForm";
const wchar_t kPanelClass[] = L"UiPanel";
// Posted to a container: paint what its graphic children changed, in one go.
constexpr UINT kFlushRepaints = WM_APP + 1;
// Never sent: looking for it finds nothing.
constexpr UINT kNoMessage = WM_APP + 2;
constexpr UINT kFirstMenuId = 100;
constexpr int kBitButtonGlyph = 16;
constexpr int kSpeedButtonGlyph = 25;

class FormPeer;
class WindowPeer;
void showBoardChanges(WindowPeer& board);

std::unordered_map<HWND, WindowPeer*> peersByWindow;
// Above zero while a key message is dispatched: a click then came from the
// keyboard.
int keyboardDepth = 0;
// The board while it handles a press or a key: the texts it changes follow
// its cells onto the screen.
WindowPeer* boardInInput = nullptr;

WindowPeer* peerOf(HWND hwnd)
{
    auto it = peersByWindow.find(hwnd);
    return it == peersByWindow.end() ? nullptr : it->second;
}

bool isPushButton(const ui::Control& c)
{
    return dynamic_cast<const ui::Button*>(&c) && !dynamic_cast<const ui::SpeedButton*>(&c);
}

RECT toRECT(const ui::Rect& r)
{
    return { r.left, r.top, r.left + r.width, r.top + r.height };
}

bool intersects(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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

// The back end's side of a control that has a window of its own; it also
// paints the graphic children of that control.
class WindowPeer : public ui::ControlPeer {
public:
    WindowPeer(ui::Control& control, FormPeer& form)
        : control_(control)
        , form_(form)
    {
    }
    ~WindowPeer() override { release(); }

    ui::Control& control() const { return control_; }
    HWND hwnd() const { return hwnd_; }
    FormPeer& form() const { return form_; }

    // Makes the window inside `parent`.
    virtual void create(HWND parent) = 0;
    // Whether its window holds the control's children.
    virtual bool holdsChildren() const { return false; }
    virtual bool takesFocus() const { return false; }

    void changed(ui::Property property) override;
    void childChanged(ui::Control& child, ui::Property property) override;
    // Paints the queued places straight into the window.
    void paintNow();

    virtual void syncAll()
    {
        syncFont();
        if (!madeInPlace_) {
            syncCaption();
            syncBounds();
            syncVisible();
            syncEnabled();
        }
        madeInPlace_ = false;
    }
    // Whether the window's text is the control's caption, and whether the
    // window is disabled with the control; others refuse input themselves.
    virtual bool showsCaption() const { return true; }
    virtual bool followsEnabled() const { return true; }
    virtual void syncBounds();
    void syncCaption()
    {
        if (showsCaption())
            SetWindowTextW(hwnd_, toWide(control_.caption()).c_str());
    }
    virtual void syncFont();
    void syncEnabled()
    {
        if (followsEnabled())
            EnableWindow(hwnd_, control_.enabled());
    }
    virtual void syncVisible() { ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE); }
    virtual void syncColors() { InvalidateRect(hwnd_, nullptr, TRUE); }
    virtual void syncHint() { }
    virtual void syncLines() { }
    virtual void syncClosed() { }

    // Messages of its own window before its class sees them; true when
    // answered with `result`.
    bool common(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual bool handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // A notification of its own window (BN_CLICKED, ...).
    virtual void command(WORD /*code*/) { }
    // Text and background for WM_CTLCOLOR*.
    virtual HBRUSH colours(HDC dc);
    // The native painting below the graphic children, in client pixels.
    virtual void paintBackground(HDC dc, const RECT& area);
    // What is drawn over the graphic children (the keyboard cursor).
    virtual void paintOver(HDC /*dc*/, const RECT& /*area*/) { }

    // Where a graphic child shows, in this window's client pixels.
    RECT pixelRect(const ui::Control& child) const;

protected:
    // A child window of `parent` at the control's place and visibility.
    HWND makeChild(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent);
    void attach(HWND hwnd, bool subclass);
    void release();
    ui::Zoom zoom() const;
    LRESULT original(UINT msg, WPARAM wParam, LPARAM lParam);
    void paint();
    void paintArea(HDC screen, const RECT& area);
    bool mouse(UINT msg, WPARAM wParam, LPARAM lParam);
    void queueRepaint(const RECT& r);
    void flushRepaints();

    // While the board handles a press or a key: its cells go on the screen
    // the moment it returns, and only then the texts it changed.
    class BoardInput {
    public:
        explicit BoardInput(WindowPeer& peer);
        ~BoardInput();
        BoardInput(const BoardInput&) = delete;
        BoardInput& operator=(const BoardInput&) = delete;

    private:
        WindowPeer* peer_;
        WindowPeer* outer_;
    };

    ui::Control& control_;
    FormPeer& form_;
    HWND hwnd_ = nullptr;
    // Made by makeChild and not synchronised since.
    bool madeInPlace_ = false;
    std::vector<RECT> pendingRepaints_;
    bool flushPosted_ = false;
};

// The window procedures of the native controls that a peer hooks. Swapped
// by hand, not with SetWindowSubclass: Wine's comctl32 finds a subclass
// through a window property, which costs a round trip to its server on
// every message.
std::unordered_map<HWND, WNDPROC> nativeProcs;

LRESULT nativeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto it = nativeProcs.find(hwnd);
    if (it == nativeProcs.end())
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const WNDPROC native = it->second;
    if (msg == WM_NCDESTROY)
        nativeProcs.erase(it);
    return CallWindowProcW(native, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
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
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kPanelClass;
    RegisterClassExW(&wc);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
}

// The form's top-level window: menu bar, focus, tooltips, zoom.
class FormPeer : public WindowPeer {
public:
    FormPeer(ui::Form& form, HICON icon)
        : WindowPeer(form, *this)
        , form_(form)
        , icon_(icon)
        , zoom_(form.zoomRange())
    {
    }
    ~FormPeer() override;

    ui::Form& form() const { return form_; }
    ui::Zoom zoom() const { return zoom_; }
    HWND tooltips() const { return tooltips_; }
    FormAccessibility* accessibility() const { return accessibility_.get(); }

    void create(HWND parent) override;
    bool holdsChildren() const override { return true; }
    void syncAll() override
    {
        syncFont();
        if (madeInPlace_)
            showAt(zoom_);
        else {
            syncCaption();
            syncBounds();
        }
        madeInPlace_ = false;
    }
    void syncBounds() override;
    bool followsEnabled() const override { return false; }
    void syncVisible() override { }
    void syncClosed() override
    {
        // The main window goes with the application, a moment later; hiding
        // it first would wait for a window manager that may not be there.
        if (ui::Application::instance().mainForm() != &form_)
            ShowWindow(hwnd_, SW_HIDE);
    }
    bool handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    void finish();
    void show();

    // Picks the largest zoom up to what the screen's resolution asks for at
    // which the framed window fits the monitor's free area.
    void chooseZoom();
    // Shows every control at `zoom`, sizes the frame to it and keeps it
    // inside the free area.
    void showAt(ui::Zoom zoom);
    // Shows every control at `zoom`; the frame keeps its size.
    void applyZoom(ui::Zoom zoom);
    void followClientArea();
    // The zoom keys: one cell size up while the window still fits, down,
    // and back to the fitted one.
    void zoomIn();
    void zoomOut();
    void zoomToFit();

    // A click of a button or menu command, and where the focus goes when
    // the click disabled the control that had it.
    void click(ui::Control& control, HWND window, bool byKeyboard);
    // The windows that Tab stops at now, in their order.
    std::vector<WindowPeer*> focusStops() const;
    void moveFocus(int direction);
    void focusTo(HWND window);
    void showFocusCues();
    void setFocusCues(bool shown);
    void noteFocus(WindowPeer& peer);
    // A text or visibility that the board's input changed, applied once its
    // cells are on the screen: Wine takes longer over a native control's
    // change than over painting the cells.
    void defer(HWND window, ui::Property property);
    void applyDeferred();
    bool preTranslate(const MSG& msg);
    RECT screenRectOf(const ui::Control& control) const;

private:
    // A menu command and the popup it is in, for its peer.
    struct MenuEntry {
        ui::MenuItem* item;
        HMENU popup;
        UINT id;
    };
    // The menu bar of the form's main menu, made before its window.
    std::vector<MenuEntry> buildMenu();
    void collectStops(const ui::Control& parent, std::vector<WindowPeer*>& stops) const;
    void menuCommand(UINT id);
    ui::Size outerSize(ui::Zoom zoom) const;
    ui::Rect workArea() const;
    bool fits(ui::Zoom zoom) const;
    bool accessKey(wchar_t key);

    ui::Form& form_;
    HICON icon_;
    ui::Zoom zoom_;
    ui::Zoom fitted_;
    // The zoom fitted or chosen with the keys; a small client area may show
    // less for a while.
    ui::Zoom inForce_;
    bool resizing_ = false;
    UINT dpi_ = 96;
    HMENU menu_ = nullptr;
    HWND tooltips_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool focusCuesShown_ = true;
    std::vector<ui::MenuItem*> menuItems_;
    std::vector<std::pair<HWND, ui::Property>> deferred_;
    std::unique_ptr<FormAccessibility> accessibility_;
};

ui::Zoom WindowPeer::zoom() const
{
    return form_.zoom();
}

LRESULT WindowPeer::original(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return nativeProc(hwnd_, msg, wParam, lParam);
}

void WindowPeer::attach(HWND hwnd, bool subclass)
{
    hwnd_ = hwnd;
    peersByWindow[hwnd] = this;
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
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

void WindowPeer::changed(ui::Property property)
{
    if (!hwnd_)
        return;
    switch (property) {
    case ui::Property::Bounds:
        syncBounds();
        break;
    case ui::Property::Caption:
        if (boardInInput && &form_ != this)
            form_.defer(hwnd_, property);
        else
            syncCaption();
        break;
    case ui::Property::Font:
        syncFont();
        break;
    case ui::Property::Color:
    case ui::Property::BrushColor:
        syncColors();
        break;
    case ui::Property::Enabled:
        syncEnabled();
        break;
    case ui::Property::Visible:
        if (boardInInput && &form_ != this)
            form_.defer(hwnd_, property);
        else
            syncVisible();
        if (control_.visible() && control_.announced() && form_.accessibility())
            form_.accessibility()->shown(control_);
        break;
    case ui::Property::Hint:
        syncHint();
        break;
    case ui::Property::Lines:
        syncLines();
        break;
    case ui::Property::Closed:
        syncClosed();
        break;
    }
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

void WindowPeer::queueRepaint(const RECT& r)
{
    // A cell's colour and state change together: one repaint for both.
    if (std::any_of(pendingRepaints_.begin(), pendingRepaints_.end(),
            [&](const RECT& queued) { return EqualRect(&queued, &r); }))
        return;
    pendingRepaints_.push_back(r);
    if (this != boardInInput && !flushPosted_) {
        flushPosted_ = true;
        PostMessageW(hwnd_, kFlushRepaints, 0, 0);
    }
}

namespace {

// A few places each on its own; a whole board's worth as one area.
std::vector<RECT> coalesced(std::vector<RECT>& places)
{
    constexpr std::size_t kFew = 16;
    std::vector<RECT> areas;
    areas.swap(places);
    if (areas.size() > kFew) {
        RECT all = areas.front();
        for (const RECT& r : areas)
            UnionRect(&all, &all, &r);
        areas.assign(1, all);
    }
    return areas;
}

} // namespace

void WindowPeer::flushRepaints()
{
    flushPosted_ = false;
    for (const RECT& r : coalesced(pendingRepaints_))
        InvalidateRect(hwnd_, &r, FALSE);
    UpdateWindow(hwnd_);
}

void WindowPeer::paintNow()
{
    if (pendingRepaints_.empty())
        return;
    // A shot's cells, drawn at once rather than through WM_PAINT, whose
    // invalidation, update region and BeginPaint take Wine longer than the
    // drawing itself. Each place is painted whole, so nothing else needs
    // to be invalid for it.
    HDC dc = GetDC(hwnd_);
    for (const RECT& r : coalesced(pendingRepaints_))
        paintArea(dc, r);
    ReleaseDC(hwnd_, dc);
    // On the screen before the native controls that the same input changed
    // paint themselves: Wine shows a window's drawing only once its thread
    // finds no message it looks for, and the counters' texts would keep a
    // shot's cell from the screen.
    MSG none;
    PeekMessageW(&none, hwnd_, kNoMessage, kNoMessage, PM_NOREMOVE);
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
    SendMessageW(hwnd_, WM_SETFONT, WPARAM(fontFor(zoom().font(control_.font()))), TRUE);
}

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
    BoardInput input(*this);
    return ui::sendMouseDown(control_, button, ui::ShiftState(shift),
        z.toLayout(GET_X_LPARAM(lParam)), z.toLayout(GET_Y_LPARAM(lParam)));
}

void paintShape(HDC dc, const ui::Shape& shape, const RECT& r, const ui::Zoom& zoom)
{
    FillRect(dc, &r, brushFor(shape.penColor()));
    // Two neighbouring outlines make one line, as wide as the zoom makes it.
    const int line = std::max(2, int(2 * zoom.factor() + 0.5));
    const RECT fill { r.left + line / 2, r.top + line / 2, r.right - (line - line / 2),
        r.bottom - (line - line / 2) };
    if (fill.right > fill.left && fill.bottom > fill.top)
        FillRect(dc, &fill, brushFor(shape.brushColor()));
}

void paintLabel(HDC dc, const ui::Control& label, RECT r, const ui::Zoom& zoom)
{
    if (label.caption().empty())
        return;
    HGDIOBJ old = SelectObject(dc, fontFor(zoom.font(label.font())));
    SetTextColor(
        dc, label.enabled() ? resolveColor(label.font().color) : GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = toWide(label.caption());
    DrawTextW(dc, text.c_str(), int(text.size()), &r,
        DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    SelectObject(dc, old);
}

void WindowPeer::paint()
{
    // The parts of the update region one by one, while there are few, so
    // that a shot far from the last one paints its two cells and nothing
    // between them.
    constexpr DWORD kFewParts = 16;
    std::vector<RECT> parts;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetUpdateRgn(hwnd_, region, FALSE) == COMPLEXREGION) {
        std::vector<char> data(GetRegionData(region, 0, nullptr));
        auto* rects = reinterpret_cast<RGNDATA*>(data.data());
        if (!data.empty() && GetRegionData(region, DWORD(data.size()), rects)
            && rects->rdh.nCount <= kFewParts) {
            const RECT* first = reinterpret_cast<const RECT*>(rects->Buffer);
            parts.assign(first, first + rects->rdh.nCount);
        }
    }
    DeleteObject(region);
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd_, &ps);
    if (parts.empty())
        parts.push_back(ps.rcPaint);
    for (const RECT& area : parts)
        paintArea(screen, area);
    EndPaint(hwnd_, &ps);
}

namespace {

HBITMAP makeBitmap(HDC screen, int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// The drawing surface of small areas, kept for the next paint: a shot
// repaints a cell or two, and making a bitmap for each costs more than
// painting them.
class SmallCanvas {
public:
    static constexpr int kSide = 128;
    ~SmallCanvas()
    {
        if (dc_) {
            SelectObject(dc_, old_);
            DeleteObject(bitmap_);
            DeleteDC(dc_);
        }
    }
    HDC get(HDC screen)
    {
        if (!dc_) {
            dc_ = CreateCompatibleDC(screen);
            bitmap_ = makeBitmap(screen, kSide, kSide);
            old_ = SelectObject(dc_, bitmap_);
        }
        return dc_;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

SmallCanvas smallCanvas;

} // namespace

void WindowPeer::paintArea(HDC screen, const RECT& area)
{
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    if (w <= 0 || h <= 0)
        return;
    // What shows in the area, and whether shapes hide all of it: they fill
    // their whole box, so the background under them need not be drawn.
    constexpr std::size_t kFewShapes = 16;
    std::vector<const ui::Control*> shown;
    std::size_t looked = 0;
    HRGN uncovered = CreateRectRgnIndirect(&area);
    bool covered = false;
    // Labels may reach 2 pixels beyond their boxes. Which boxes come that
    // close is worked out in layout units, where toPixels() is monotonic,
    // so that the board's thousands of cells need no conversion each.
    const ui::Zoom z = zoom();
    const int lastLeft = z.toLayout(area.right + 1);
    const int lastTop = z.toLayout(area.bottom + 1);
    const int firstRight = z.toLayout(area.left - 2);
    const int firstBottom = z.toLayout(area.top - 2);
    for (const ui::Control* child : control_.children()) {
        const ui::Rect& b = child->bounds();
        if (!child->visible() || b.left > lastLeft || b.top > lastTop
            || b.left + b.width <= firstRight || b.top + b.height <= firstBottom)
            continue;
        if (!child->isGraphic() || child->peer())
            continue;
        const RECT r = pixelRect(*child);
        shown.push_back(child);
        if (!covered && ++looked <= kFewShapes && dynamic_cast<const ui::Shape*>(child)) {
            HRGN box = CreateRectRgnIndirect(&r);
            covered = CombineRgn(uncovered, uncovered, box, RGN_DIFF) == NULLREGION;
            DeleteObject(box);
        }
    }
    DeleteObject(uncovered);
    if (shown.empty()) {
        // Only the background: one fill that cannot flicker, drawn where it
        // shows, without a bitmap of the area's size to fill and copy.
        paintBackground(screen, area);
        paintOver(screen, area);
        return;
    }
    // Drawn aside and put on the screen at once, so that nothing flickers.
    const bool small = w <= SmallCanvas::kSide && h <= SmallCanvas::kSide;
    HDC dc = small ? smallCanvas.get(screen) : CreateCompatibleDC(screen);
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    if (!small) {
        bitmap = makeBitmap(screen, w, h);
        oldBitmap = SelectObject(dc, bitmap);
    }
    SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
    if (!covered)
        paintBackground(dc, area);
    for (const ui::Control* child : shown) {
        const RECT r = pixelRect(*child);
        if (const auto* shape = dynamic_cast<const ui::Shape*>(child))
            paintShape(dc, *shape, r, z);
        else
            paintLabel(dc, *child, r, z);
    }
    paintOver(dc, area);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(screen, area.left, area.top, w, h, dc, 0, 0, SRCCOPY);
    if (!small) {
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

HWND WindowPeer::makeChild(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent)
{
    // Made in its place and shown or hidden as it will be: each window
    // moved or shown later costs the desktop a round of messages.
    // Made in its place, with its text, shown or hidden and enabled or not
    // as it will be: each change later costs Wine a round trip to its server.
    const ui::Rect r = zoom().toPixels(control_.bounds());
    madeInPlace_ = true;
    if (control_.visible())
        style |= WS_VISIBLE;
    if (followsEnabled() && !control_.enabled())
        style |= WS_DISABLED;
    const std::wstring text = showsCaption() ? toWide(control_.caption()) : std::wstring();
    return CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | style, r.left,
        r.top, r.width, r.height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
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

// --- the form ---------------------------------------------------------------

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
        entry.item->setPeer(
            std::make_unique<MenuItemPeer>(*entry.item, entry.popup, entry.id, hwnd));
    accessibility_ = std::make_unique<FormAccessibility>(
        hwnd, form_, [this](const ui::Control& c) { return screenRectOf(c); });
}

void FormPeer::syncBounds()
{
    // The frame's place as the layout gives it, then inside the free area.
    SetWindowPos(hwnd_, nullptr, form_.left(), form_.top(), 0, 0,
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    showAt(zoom_);
}

namespace {

// Windows 10's own functions for a window's resolution, where it has them.
UINT resolutionOf(HWND hwnd)
{
    using Fn = UINT(WINAPI*)(HWND);
    static const Fn get = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = get ? get(hwnd) : 0;
    return dpi ? dpi : 96;
}

RECT framed(RECT client, DWORD style, DWORD exStyle, UINT dpi)
{
    using Fn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const Fn adjust = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (!adjust || !adjust(&client, style, TRUE, exStyle, dpi))
        AdjustWindowRectEx(&client, style, TRUE, exStyle);
    return client;
}

} // namespace

ui::Size FormPeer::outerSize(ui::Zoom zoom) const
{
    // The layout's frame, and never less than its client area needs with
    // this desktop's frame and menu bar round it.
    const int clientWidth = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
    const int clientHeight = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
    const RECT outer = framed({ 0, 0, zoom.toPixels(clientWidth), zoom.toPixels(clientHeight) },
        DWORD(GetWindowLongPtrW(hwnd_, GWL_STYLE)), DWORD(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)),
        dpi_);
    return { std::max(zoom.toPixels(form_.width()), int(outer.right - outer.left)),
        std::max(zoom.toPixels(form_.height()), int(outer.bottom - outer.top)) };
}

ui::Rect FormPeer::workArea() const
{
    MONITORINFO info {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &info))
        return { 0, 0, INT_MAX / 2, INT_MAX / 2 };
    const RECT& r = info.rcWork;
    return { r.left, r.top, r.right - r.left, r.bottom - r.top };
}

bool FormPeer::fits(ui::Zoom zoom) const
{
    const ui::Size size = outerSize(zoom);
    const ui::Rect area = workArea();
    return size.width <= area.width && size.height <= area.height;
}

void FormPeer::chooseZoom()
{
    dpi_ = resolutionOf(hwnd_);
    const ui::Rect area = workArea();
    fitted_ = ui::fittingZoom(ui::zoomForResolution(form_.zoomRange(), int(dpi_)),
        { area.width, area.height }, [this](ui::Zoom z) { return outerSize(z); });
    zoom_ = fitted_;
    inForce_ = fitted_;
}

void FormPeer::applyZoom(ui::Zoom zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    // Every window at its new place and font; what they paint follows.
    std::vector<ui::Control*> all { &form_ };
    for (std::size_t i = 0; i < all.size(); ++i)
        for (ui::Control* child : all[i]->children())
            all.push_back(child);
    for (ui::Control* c : all)
        if (auto* peer = dynamic_cast<WindowPeer*>(c->peer()); peer && peer != this) {
            peer->syncFont();
            peer->syncBounds();
        }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void FormPeer::showAt(ui::Zoom zoom)
{
    inForce_ = zoom;
    applyZoom(zoom);
    const ui::Size size = outerSize(zoom_);
    RECT now;
    GetWindowRect(hwnd_, &now);
    const ui::Point at
        = ui::placeInside({ now.left, now.top, size.width, size.height }, workArea());
    // Where it already is, as the window is made at the layout's place and
    // size: Wine would still take a round of messages over it.
    if (at.x == now.left && at.y == now.top && size.width == now.right - now.left
        && size.height == now.bottom - now.top)
        return;
    resizing_ = true;
    SetWindowPos(
        hwnd_, nullptr, at.x, at.y, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
    resizing_ = false;
}

void FormPeer::followClientArea()
{
    if (resizing_ || IsIconic(hwnd_))
        return;
    // A client area smaller than the layout at the zoom in force shows the
    // largest whole cell whose layout fits it, and grows back up to that
    // zoom, never beyond; where the layout fits nothing moves.
    RECT client;
    GetClientRect(hwnd_, &client);
    const int width = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
    const int height = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
    ui::Zoom z = inForce_;
    while (
        !z.isSmallest() && (z.toPixels(width) > client.right || z.toPixels(height) > client.bottom))
        z = z.smaller();
    applyZoom(z);
}

void FormPeer::zoomIn()
{
    const ui::Zoom next = inForce_.larger();
    // Only while the framed window at the next size still fits.
    if (next != inForce_ && fits(next))
        showAt(next);
}

void FormPeer::zoomOut()
{
    showAt(inForce_.smaller());
}

void FormPeer::zoomToFit()
{
    showAt(fitted_);
}

std::vector<FormPeer::MenuEntry> FormPeer::buildMenu()
{
    std::vector<MenuEntry> entries;
    ui::MainMenu* bar = form_.menu();
    if (!bar)
        return entries;
    menu_ = CreateMenu();
    for (ui::Control* title : bar->children()) {
        auto* titleItem = dynamic_cast<ui::MenuItem*>(title);
        if (!titleItem)
            continue;
        HMENU popup = CreatePopupMenu();
        for (ui::Control* entry : title->children()) {
            auto* item = dynamic_cast<ui::MenuItem*>(entry);
            if (!item)
                continue;
            const UINT id = kFirstMenuId + UINT(menuItems_.size());
            menuItems_.push_back(item);
            AppendMenuW(popup, MF_STRING | (item->enabled() ? MF_ENABLED : MF_GRAYED), id,
                toWide(item->caption()).c_str());
            entries.push_back({ item, popup, id });
        }
        AppendMenuW(menu_, MF_POPUP, UINT_PTR(popup), toWide(titleItem->caption()).c_str());
    }
    return entries;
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
}

void FormPeer::finish()
{
    // Nothing shows a focus frame until the keyboard is used.
    setFocusCues(false);
}

void FormPeer::show()
{
    // Shown without the redraw that ShowWindow does, which has Wine paint
    // each control's frame and erase its background one by one, and then
    // painted once, frames and all.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
        SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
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
            if (auto* speed = dynamic_cast<SpeedButtonPeer*>(peer); speed && &speed->form() == this)
                speed->addTool();
    }
    const std::vector<WindowPeer*> stops = focusStops();
    focusTo(stops.empty() ? hwnd_ : stops.front()->hwnd());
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

WindowPeer::BoardInput::BoardInput(WindowPeer& peer)
    : peer_(peer.control_.cellGrid() ? &peer : nullptr)
    , outer_(boardInInput)
{
    if (peer_)
        boardInInput = peer_;
}

WindowPeer::BoardInput::~BoardInput()
{
    if (!peer_)
        return;
    boardInInput = outer_;
    if (!outer_)
        showBoardChanges(*peer_);
}

void showBoardChanges(WindowPeer& board)
{
    board.paintNow();
    board.form().applyDeferred();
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

RECT FormPeer::screenRectOf(const ui::Control& control) const
{
    RECT r {};
    if (auto* peer = dynamic_cast<WindowPeer*>(control.peer())) {
        GetWindowRect(peer->hwnd(), &r);
        return r;
    }
    const ui::Control* parent = control.parent();
    auto* holder = parent ? dynamic_cast<WindowPeer*>(parent->peer()) : nullptr;
    if (!holder || !control.isGraphic())
        return r;
    r = holder->pixelRect(control);
    MapWindowPoints(holder->hwnd(), HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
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
    case WM_SIZE:
        followClientArea();
        break;
    case WM_DPICHANGED: {
        // Another monitor or resolution: where the desktop suggests, fitted
        // again, cells square and whole.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        const ui::Zoom before = zoom_;
        chooseZoom();
        zoom_ = before;
        showAt(fitted_);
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
