#include "ui/edit.h"
#include "ui/memo.h"
#include "ui/win32/peer_kinds.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <memory>
#include <string>

// Edits and memos: the native EDIT, on one line or many.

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
        const bool readOnly = control_.kind() == ui::ControlKind::Edit
            && static_cast<const ui::Edit&>(control_).readOnly();
        const DWORD style = ES_AUTOHSCROLL | WS_TABSTOP | (readOnly ? ES_READONLY : 0);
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
        // The line centred from top to bottom, as on Linux: the client area
        // is the line's height, the rest frame.
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
            SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    bool handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
        case WM_NCCALCSIZE:
            result = original(msg, wParam, lParam);
            if (wParam)
                centreLine(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]);
            return true;
        case WM_NCPAINT:
            result = original(msg, wParam, lParam);
            paintAroundLine();
            return true;
        default:
            return refusedWhileUnreachable(control_, msg, result);
        }
    }

private:
    int lineHeight() const
    {
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old
            = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics {};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        return int(metrics.tmHeight);
    }
    void centreLine(RECT& client)
    {
        const int spare = int(client.bottom - client.top) - lineHeight();
        if (spare <= 1)
            return;
        client.top += spare / 2;
        client.bottom -= spare - spare / 2;
    }
    // The bands above and below the line, inside the frame, in the field's
    // own background.
    void paintAroundLine()
    {
        RECT window, client;
        GetWindowRect(hwnd_, &window);
        GetClientRect(hwnd_, &client);
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        OffsetRect(&client, -window.left, -window.top);
        const int edge = GetSystemMetrics(SM_CXEDGE);
        const int width = window.right - window.left, height = window.bottom - window.top;
        HDC dc = GetWindowDC(hwnd_);
        HBRUSH brush = brushFor(control_.color());
        const RECT above { edge, edge, width - edge, client.top };
        const RECT below { edge, client.bottom, width - edge, height - edge };
        if (above.bottom > above.top)
            FillRect(dc, &above, brush);
        if (below.bottom > below.top)
            FillRect(dc, &below, brush);
        ReleaseDC(hwnd_, dc);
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

} // namespace

std::unique_ptr<WindowPeer> makeEditPeer(ui::Control& control, FormPeer& form)
{
    return std::make_unique<EditPeer>(control, form);
}

std::unique_ptr<WindowPeer> makeMemoPeer(ui::Control& control, FormPeer& form)
{
    return std::make_unique<MemoPeer>(control, form);
}

} // namespace ui::win32
