/*
 * Shows a modal message box and returns the index of the button chosen. showBox puts the texts in
 * a Box on its stack and runs a dialog from a template in memory. boxProc gets the Box's address
 * with WM_INITDIALOG, keeps it in DWLP_USER and has layOut measure the texts and make the
 * controls. Button i has the id kFirstButtonId + i, which is also the dialog's result, so showBox
 * subtracts to get the index back. The Box stays valid throughout, as the call returns only once
 * the dialog has ended.
 */
#include "ui/win32/message_box.h"

#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ui::win32 {

namespace {

// The buttons' control ids, clear of IDOK and IDCANCEL, which the dialog
// manager sends for Return and Escape.
constexpr int kFirstButtonId = 100;

// Shared by boxProc and layOut while the dialog runs. Both indexes lie within buttons, since
// showBox clamps them; font is null until layOut makes it, and WM_DESTROY deletes it.
struct Box {
    std::wstring text;
    LPCWSTR icon;
    std::vector<std::wstring> buttons;
    std::size_t defaultButton;
    std::size_t cancelButton;
    HFONT font = nullptr;
};

HFONT messageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW lf = metrics.lfMessageFont;
    // The system's font is given for its own resolution; the box shows on
    // its monitor's.
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A height of -12 at a system resolution of 96 becomes -18 on a monitor of 144; the sign,
    // which tells how the height is meant, is kept.
    if (systemDpi > 0)
        lf.lfHeight = MulDiv(lf.lfHeight, int(dpi), systemDpi);
    return CreateFontIndirectW(&lf);
}

// DT_CALCRECT draws nothing and sets r to the wrapped text's size, in the font selected into dc.
// The other flags match the label's SS_EDITCONTROL and SS_NOPREFIX, so that it breaks lines as
// measured.
SIZE textSize(HDC dc, const std::wstring& text, int maxWidth)
{
    RECT r { 0, 0, maxWidth, 0 };
    DrawTextW(dc, text.c_str(), int(text.size()), &r,
        DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    return { r.right - r.left, r.bottom - r.top };
}

void layOut(HWND dialog, Box& box)
{
    const UINT dpi = resolutionOf(dialog);
    auto px = [dpi](int at96) { return MulDiv(at96, int(dpi), 96); };
    box.font = messageFont(dpi);
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, box.font);

    // As wide as the text wants, up to most of the monitor's free area.
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(
        MonitorFromWindow(GetWindow(dialog, GW_OWNER) ? GetWindow(dialog, GW_OWNER) : dialog,
            MONITOR_DEFAULTTONEAREST),
        &monitor);
    const RECT& work = monitor.rcWork;
    const int margin = px(12);
    const int iconSize = GetSystemMetrics(SM_CXICON) * int(dpi) / 96;
    // With a free area 1920 wide at 96 dpi and an icon of 32, the text may take 1440 - 32 = 1408
    // pixels; on a narrow monitor it still gets px(200).
    const int maxText = std::max(px(200), int(work.right - work.left) * 3 / 4 - iconSize);
    const SIZE text = textSize(dc, box.text, maxText);

    int buttonWidth = px(75);
    for (const std::wstring& caption : box.buttons)
        buttonWidth = std::max(buttonWidth, int(textSize(dc, caption, 1000).cx) + px(24));
    const int buttonHeight = px(23);
    const int gap = px(8);
    const int buttonsWidth
        = int(box.buttons.size()) * buttonWidth + int(box.buttons.size() - 1) * gap;
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);

    const int textLeft = margin + iconSize + margin;
    // The wider row decides. At 96 dpi with a 32 pixel icon, a text 100 wide needs 56 + 100 + 12 =
    // 168, but three buttons of 75 need 241 + 24 = 265.
    const int clientWidth = std::max(textLeft + int(text.cx) + margin, buttonsWidth + 2 * margin);
    const int top = std::max(iconSize, int(text.cy));
    const int clientHeight = margin + top + margin + buttonHeight + margin;

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND icon = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin,
        margin, iconSize, iconSize, dialog, nullptr, instance, nullptr);
    SendMessageW(icon, STM_SETICON, WPARAM(LoadIconW(nullptr, box.icon)), 0);
    HWND label = CreateWindowExW(0, L"STATIC", box.text.c_str(),
        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, textLeft,
        margin + (top - int(text.cy)) / 2, int(text.cx), int(text.cy), dialog, nullptr, instance,
        nullptr);
    SendMessageW(label, WM_SETFONT, WPARAM(box.font), FALSE);
    int x = clientWidth - margin - buttonsWidth;
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        const bool isDefault = i == box.defaultButton;
        const int id = kFirstButtonId + int(i);
        HWND button = CreateWindowExW(0, L"BUTTON", box.buttons[i].c_str(),
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
            clientHeight - margin - buttonHeight, buttonWidth, buttonHeight, dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(button, WM_SETFONT, WPARAM(box.font), FALSE);
        // Tells the dialog manager which id to send for Return; the button's style alone only
        // changes its look.
        if (isDefault)
            SendMessageW(dialog, DM_SETDEFID, WPARAM(id), 0);
        x += buttonWidth + gap;
    }

    // Centred over its owner, inside the free area.
    RECT frame { 0, 0, clientWidth, clientHeight };
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
        DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    RECT around = work;
    if (HWND owner = GetWindow(dialog, GW_OWNER))
        GetWindowRect(owner, &around);
    int left = around.left + ((around.right - around.left) - w) / 2;
    int topEdge = around.top + ((around.bottom - around.top) - h) / 2;
    // std::clamp needs an upper bound no lower than the lower one. For a box 900 wide in a free
    // area from 0 to 800, max turns the bound of -100 into 0, and the box starts at the left edge.
    left = std::clamp(left, int(work.left), std::max(int(work.left), int(work.right) - w));
    topEdge = std::clamp(topEdge, int(work.top), std::max(int(work.top), int(work.bottom) - h));
    SetWindowPos(dialog, nullptr, left, topEdge, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND def = GetDlgItem(dialog, kFirstButtonId + int(box.defaultButton)))
        SetFocus(def);
}

INT_PTR CALLBACK boxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that come before WM_INITDIALOG, hence the checks below.
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        layOut(dialog, *reinterpret_cast<Box*>(lParam));
        MessageBeep(MB_OK);
        // The focus is set already.
        return FALSE;
    case WM_COMMAND:
        // Return and Escape arrive with BN_CLICKED as well, so they pass this test while other
        // notifications are dropped.
        if (!box || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, kFirstButtonId + INT_PTR(box->cancelButton));
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, kFirstButtonId + INT_PTR(box->defaultButton));
            return TRUE;
        }
        if (LOWORD(wParam) >= kFirstButtonId
            && std::size_t(LOWORD(wParam) - kFirstButtonId) < box->buttons.size()) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        if (box)
            EndDialog(dialog, kFirstButtonId + INT_PTR(box->cancelButton));
        return TRUE;
    case WM_DESTROY:
        if (box && box->font)
            DeleteObject(box->font);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

namespace {

LPCWSTR iconOf(ui::BoxIcon icon)
{
    switch (icon) {
    case ui::BoxIcon::Question:
        return IDI_QUESTION;
    case ui::BoxIcon::Warning:
        return IDI_WARNING;
    case ui::BoxIcon::Error:
        break;
    }
    return IDI_ERROR;
}

} // namespace

std::size_t showBox(HWND owner, const ui::BoxDescription& description)
{
    // Nothing is shown without buttons, and cancelButton goes back as given. This also keeps the
    // size() - 1 below, and the one in layOut, from wrapping round.
    if (description.buttons.empty())
        return description.cancelButton;
    const std::wstring title = toWide(description.title);
    Box box { toWide(description.text), iconOf(description.icon), {},
        std::min(description.defaultButton, description.buttons.size() - 1),
        std::min(description.cancelButton, description.buttons.size() - 1) };
    for (const ui::BoxButton& b : description.buttons)
        box.buttons.push_back(toWide(b.caption));
    // A template without controls: the box makes them once it knows its
    // monitor's resolution.
    std::vector<WORD> data(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3 + title.size() + 1, 0);
    // The header is followed by words for the menu, the class and the title with its terminator.
    // The zeroed vector leaves the count of controls at 0.
    auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(data.data());
    // WS_VISIBLE is not needed: a modal dialog is shown after WM_INITDIALOG, by which time layOut
    // has sized and filled it.
    tmpl->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_NOIDLEMSG;
    tmpl->dwExtendedStyle = WS_EX_DLGMODALFRAME;
    WORD* after = data.data() + sizeof(DLGTEMPLATE) / sizeof(WORD);
    after[0] = 0; // no menu
    after[1] = 0; // the dialog class
    std::memcpy(after + 2, title.c_str(), (title.size() + 1) * sizeof(wchar_t));
    const INT_PTR answer = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), tmpl, owner, boxProc, reinterpret_cast<LPARAM>(&box));
    // A failed call gives 0 or -1, below kFirstButtonId, and counts as cancelling. With three
    // buttons, 102 passes and becomes index 2.
    if (answer < kFirstButtonId || answer >= kFirstButtonId + INT_PTR(box.buttons.size()))
        return box.cancelButton;
    return std::size_t(answer - kFirstButtonId);
}

} // namespace ui::win32
