#include "ui/form.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/style.h"
#include "ui/window_placement.h"
#include "ui/zoom.h"

#include <algorithm>
#include <climits>
#include <vector>

// Fitting the form to its monitor, and the zoom keys.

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

} // namespace ui::win32
