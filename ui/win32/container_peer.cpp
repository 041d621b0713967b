#include "ui/cell_grid.h"
#include "ui/keyboard.h"
#include "ui/mnemonic.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/peer_kinds.h"
#include "ui/win32/smooth_text.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"
#include "ui/zoom.h"

#include <algorithm>
#include <memory>

namespace ui::win32 {

namespace {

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

// Where the native box puts its caption: this far in from its left edge.
constexpr int kCaptionLeft = 7;

// A group box: the native frame, its caption drawn here as the static texts
// are, with the graphic children (a grid's cells and labels) painted over it
// in the same paint. A disabled box takes no input, nor does anything in it,
// but keeps its look.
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
            // The native box would draw itself over the grid.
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
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            // While the native box paints, it finds no caption to draw, and
            // leaves its frame whole for the one drawn here.
            if (framing_) {
                if (msg == WM_GETTEXT && wParam > 0)
                    *reinterpret_cast<wchar_t*>(lParam) = L'\0';
                result = 0;
                return true;
            }
            break;
        case WM_GETDLGCODE:
            result = control_.cellGrid() ? DLGC_WANTARROWS | DLGC_WANTCHARS : 0;
            return true;
        case WM_KEYDOWN:
            if (GridInput input(*this); control_.cellGrid() && key(wParam, lParam)) {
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

    // The caption whole at every zoom, by the rule of the static texts: the
    // native box draws it clipped where its ink overhangs its advance.
    void syncFont() override
    {
        WindowPeer::syncFont();
        const ui::Font zoomed = zoom().font(control_.font());
        const ui::Rect box = zoom().toPixels(control_.bounds());
        const std::wstring text = toWide(ui::withoutMnemonic(control_.caption()));
        const int line = textExtent(zoomed, L"Ag").cy;
        const ui::Size room { box.width - 2 * kCaptionLeft, line };
        fit_ = ui::fitCaption(zoomed.height, room, [&](int height) {
            ui::Font f = zoomed;
            f.height = height;
            return smoothInk(f, text, room);
        });
        drawn_ = zoomed;
        drawn_.height = fit_.height;
        const ui::TextInk ink = smoothInk(drawn_, text, room);
        const int advance = textExtent(zoomed, text).cx;
        const int right = kCaptionLeft + std::max(advance, fit_.offset.x + ink.right + 1) + 1;
        caption_ = text.empty() ? RECT {}
                                : RECT { kCaptionLeft - 1, 0, std::min(right, box.width),
                                      std::max(line, fit_.offset.y + ink.bottom + 1) + 1 };
        InvalidateRect(hwnd_, &caption_, FALSE);
    }
    void syncBounds() override
    {
        WindowPeer::syncBounds();
        syncFont();
    }

    void paintBackground(HDC dc, const RECT& area) override
    {
        WindowPeer::paintBackground(dc, area);
        // The frame is kept out of the caption's place, which only the
        // caption paints: a paint of another part leaves it whole.
        const int saved = SaveDC(dc);
        ExcludeClipRect(dc, caption_.left, caption_.top, caption_.right, caption_.bottom);
        framing_ = true;
        original(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
        framing_ = false;
        RestoreDC(dc, saved);
        if (RECT shown; IntersectRect(&shown, &caption_, &area))
            drawSmoothText(dc, caption_, drawn_, toWide(ui::withoutMnemonic(control_.caption())),
                { kCaptionLeft - caption_.left + fit_.offset.x, fit_.offset.y },
                resolveColor(control_.font().color), resolveColor(control_.color()));
    }

    void paintOver(HDC dc, const RECT& area) override
    {
        ui::CellGrid* grid = control_.cellGrid();
        if (!grid || grid->count() == 0 || !focused_ || !form_.focusCuesShown())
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
    bool framing_ = false;
    ui::Font drawn_;
    ui::CaptionFit fit_;
    RECT caption_ {};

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

    bool key(WPARAM key, LPARAM flags)
    {
        const ui::KeyAction action = ui::keyAction(form_.form(), &control_, keyPressOf(key, flags));
        switch (action.kind) {
        case ui::KeyAction::Kind::GridStep:
            control_.cellGrid()->step(action.step);
            return true;
        case ui::KeyAction::Kind::PressCell:
            control_.cellGrid()->pressCursor();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

std::unique_ptr<WindowPeer> makePanelPeer(ui::Control& control, FormPeer& form)
{
    return std::make_unique<PanelPeer>(control, form);
}

std::unique_ptr<WindowPeer> makeGroupBoxPeer(ui::Control& control, FormPeer& form)
{
    return std::make_unique<GroupBoxPeer>(control, form);
}

} // namespace ui::win32
