#include "ui/form.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/style.h"
#include "ui/window_placement.h"
#include "ui/zoom.h"

#include <climits>
#include <vector>

// Fitting the form to its monitor, and the zoom keys: this back end reports
// sizes to the zoom controller and applies what it decides.

namespace ui::win32 {

namespace {

RECT framed(RECT client, DWORD style, DWORD exStyle, UINT dpi)
{
    using Fn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const Fn adjust = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (!adjust || !adjust(&client, style, TRUE, exStyle, dpi))
        AdjustWindowRectEx(&client, style, TRUE, exStyle);
    return client;
}

// Snapped to half the screen or a corner (Windows 10 and later); Wine has no
// such state.
bool arranged(HWND hwnd)
{
    using Fn = BOOL(WINAPI*)(HWND);
    static const Fn isArranged = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "IsWindowArranged")));
    return isArranged && isArranged(hwnd);
}

} // namespace

ui::Size FormPeer::windowSize(ui::Zoom zoom) const
{
    const int clientWidth = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
    const int clientHeight = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
    return { zoom.toPixels(clientWidth), zoom.toPixels(clientHeight) };
}

ui::Size FormPeer::currentSize() const
{
    RECT client;
    GetClientRect(hwnd_, &client);
    return { int(client.right), int(client.bottom) };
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

void FormPeer::reportMonitor()
{
    // The caption, the borders and the menu bar at this resolution.
    const RECT frame = framed({ 0, 0, 0, 0 }, DWORD(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
        DWORD(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi_);
    zoomController_.setFrame(
        { int(-frame.left), int(-frame.top), int(frame.right), int(frame.bottom) });
    // The layout's outer size is a Windows window's: the frame takes it.
    zoomController_.setLayoutOuterSize({ form_.width(), form_.height() });
    zoomController_.setScreen(workArea(), ui::zoomForResolution(form_.zoomRange(), int(dpi_)));
    zoomController_.setSizedByDesktop(IsZoomed(hwnd_) || arranged(hwnd_));
}

void FormPeer::chooseZoom()
{
    dpi_ = resolutionOf(hwnd_);
    reportMonitor();
    zoomController_.chooseZoom();
}

void FormPeer::fitMonitor()
{
    dpi_ = resolutionOf(hwnd_);
    reportMonitor();
    zoomController_.fit();
}

void FormPeer::showZoom()
{
    reportMonitor();
    zoomController_.show();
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
        if (WindowPeer* peer = windowPeerOf(*c); peer && peer != this) {
            peer->syncFont();
            peer->syncBounds();
        }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void FormPeer::resize(ui::Size size)
{
    const ui::Margins& m = zoomController_.frame();
    const int width = size.width + m.left + m.right;
    const int height = size.height + m.top + m.bottom;
    RECT now;
    GetWindowRect(hwnd_, &now);
    // Not when it has that size already, as the window is made at the
    // layout's size: Wine would still take a round of messages over it.
    if (width == now.right - now.left && height == now.bottom - now.top)
        return;
    resizing_ = true;
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    resizing_ = false;
}

void FormPeer::placeInside(const ui::Rect& area)
{
    RECT now;
    GetWindowRect(hwnd_, &now);
    const ui::Point at
        = ui::placeInside({ now.left, now.top, now.right - now.left, now.bottom - now.top }, area);
    if (at.x == now.left && at.y == now.top)
        return;
    resizing_ = true;
    SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    resizing_ = false;
}

void FormPeer::followClientArea()
{
    if (resizing_ || IsIconic(hwnd_))
        return;
    zoomController_.setSizedByDesktop(IsZoomed(hwnd_) || arranged(hwnd_));
    zoomController_.followSize();
}

void FormPeer::zoomIn()
{
    reportMonitor();
    zoomController_.zoomIn();
}

void FormPeer::zoomOut()
{
    reportMonitor();
    zoomController_.zoomOut();
}

void FormPeer::zoomToFit()
{
    reportMonitor();
    zoomController_.zoomToFit();
}

} // namespace ui::win32
