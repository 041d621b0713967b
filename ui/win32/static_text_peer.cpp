#include "ui/win32/peer_kinds.h"
#include "ui/win32/smooth_text.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <memory>

namespace ui::win32 {

namespace {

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
    // The caption whole in its box at every zoom: at the zoom's height, or
    // the next smaller whole height that fits, and its ink moved inside the
    // box (ui::fitCaption), measured as it is drawn.
    void syncFont() override
    {
        const ui::Font zoomed = zoom().font(control_.font());
        const ui::Rect box = zoom().toPixels(control_.bounds());
        const std::wstring text = toWide(control_.caption());
        fit_ = ui::fitCaption(zoomed.height, { box.width, box.height }, [&](int height) {
            ui::Font f = zoomed;
            f.height = height;
            return smoothInk(f, text, { box.width, box.height });
        });
        drawn_ = zoomed;
        drawn_.height = fit_.height;
        SendMessageW(hwnd_, WM_SETFONT, WPARAM(fontFor(drawn_)), TRUE);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    void syncBounds() override
    {
        WindowPeer::syncBounds();
        syncFont();
    }
    HBRUSH colours(HDC dc) override
    {
        SetTextColor(dc, resolveColor(control_.font().color));
        SetBkMode(dc, TRANSPARENT);
        const ui::Control* under = control_.parent() ? control_.parent() : &control_;
        return brushFor(under->color());
    }
    bool handle(UINT msg, WPARAM, LPARAM, LRESULT& result) override
    {
        if (msg == WM_PAINT) {
            paintCaption();
            result = 0;
            return true;
        }
        if (msg == WM_NCHITTEST) {
            // Presses go to the container, as on a painted label.
            result = HTTRANSPARENT;
            return true;
        }
        return false;
    }

private:
    // Drawn here rather than by the native control, which can neither move
    // the text nor keep small sizes whole: GDI's hinting widens and thins
    // them. The caption is drawn four times as large and averaged down, as
    // the glyphs are, on the container's background at the fitted offset.
    void paintCaption()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        RECT client;
        GetClientRect(hwnd_, &client);
        const ui::Control* under = control_.parent() ? control_.parent() : &control_;
        drawSmoothText(dc, client, drawn_, toWide(control_.caption()), fit_.offset,
            resolveColor(control_.font().color), resolveColor(under->color()));
        EndPaint(hwnd_, &ps);
    }

    ui::Font drawn_;
    ui::CaptionFit fit_;
};

} // namespace

std::unique_ptr<WindowPeer> makeStaticPeer(ui::Control& control, FormPeer& form)
{
    return std::make_unique<StaticPeer>(control, form);
}

} // namespace ui::win32
