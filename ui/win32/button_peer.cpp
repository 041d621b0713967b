/*
 * Shows the model's buttons as native BUTTON windows and turns presses into calls of the form's
 * click(). A push button leaves the pressing to the native control and hears of it through
 * BN_CLICKED; a tool button follows the mouse itself, so that a press does not move the focus.
 * Both see messages first in handle(), where true means answered, with the result filled in, and
 * original() reaches the native procedure directly. create() has to come before the glyph and
 * tooltip calls, which need the window.
 */
#include "ui/bit_button.h"
#include "ui/mnemonic.h"
#include "ui/speed_button.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/glyphs.h"
#include "ui/win32/peer_kinds.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <commctrl.h>
#include <memory>
#include <string>
#include <windowsx.h>

namespace ui::win32 {

namespace {

// Both sizes are in layout units; setGlyph() turns them into pixels by the zoom.
constexpr int kBitButtonGlyph = 16;
constexpr int kSpeedButtonGlyph = 25;

// Push buttons and the close-kind bitmap button with its glyph.
class ButtonPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;
    // BM_SETIMAGE does not give the bitmap to the button, so the peer deletes it.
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
        // The last argument marks a press made by keyboard; the tool button, pressed by mouse
        // alone, passes false.
        if (code == BN_CLICKED)
            form_.click(control_, hwnd_, keyboardDepth > 0);
    }
    // Wine's buttons draw their focus frame whatever the state of the focus
    // cues: while they are hidden, the native button is not told it has the
    // focus, and is told once they show.
    // Wine's buttons underline their access key whatever the cues say: while
    // they are hidden, the native button reads its caption without the '&'
    // as it paints, which Windows draws alike.
    bool handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Only the native button's own reading is answered here; any other reader still gets the
        // caption with its '&'.
        if ((msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH) && insideNative()
            && !form_.focusCuesShown()) {
            const ui::MnemonicParts parts = ui::mnemonicParts(control_.caption());
            if (!parts.key.empty()) {
                const std::wstring text = toWide(escaped(parts.before + parts.key + parts.after));
                if (msg == WM_GETTEXTLENGTH) {
                    result = LRESULT(text.size());
                } else {
                    // The size in wParam counts the terminator: a buffer of 5 for "Close" takes 4
                    // letters and the null, and the result is 4. A size of 0 is tested first,
                    // since taking 1 from it would wrap round, and nothing is written then.
                    const std::size_t n
                        = wParam > 0 ? std::min(text.size(), std::size_t(wParam) - 1) : 0;
                    if (wParam > 0) {
                        auto* out = reinterpret_cast<wchar_t*>(lParam);
                        text.copy(out, n);
                        out[n] = L'\0';
                    }
                    result = LRESULT(n);
                }
                return true;
            }
        }
        if (msg == WM_UPDATEUISTATE && LOWORD(wParam) == UIS_CLEAR
            && (HIWORD(wParam) & UISF_HIDEACCEL) && ui::mnemonicOf(control_.caption()) != 0) {
            // Shown: the native button is painted again, underline and all.
            result = original(msg, wParam, lParam);
            // Comes after the native procedure, which has by then taken in the new cue state that
            // the painting goes by.
            InvalidateRect(hwnd_, nullptr, FALSE);
            return true;
        }
        // The window does have the keyboard focus; only the native procedure is not told, and the
        // flag remembers that it is owed the message.
        if (msg == WM_SETFOCUS && !form_.focusCuesShown()) {
            focusWithheld_ = true;
            result = 0;
            return true;
        }
        // Once the focus has gone there is nothing left to deliver. The message itself still goes
        // on.
        if (msg == WM_KILLFOCUS)
            focusWithheld_ = false;
        return WindowPeer::handle(msg, wParam, lParam, result);
    }
    // Delivers the withheld WM_SETFOCUS, through original() so that handle() does not see it
    // again. GetFocus() is asked because a button without the focus must not draw a frame.
    void cuesNowShown() override
    {
        if (focusWithheld_ && GetFocus() == hwnd_)
            original(WM_SETFOCUS, 0, 0);
        focusWithheld_ = false;
    }
    void syncFont() override
    {
        WindowPeer::syncFont();
        syncGlyph();
    }

protected:
    // A caption's own ampersands, kept as DrawText reads them.
    static std::string escaped(const std::string& text)
    {
        // A lone '&' would be read as an access key: "R&D" becomes "R&&D", which is drawn as "R&D"
        // with nothing underlined.
        std::string out;
        for (char c : text) {
            out += c;
            if (c == '&')
                out += '&';
        }
        return out;
    }
    virtual void syncGlyph()
    {
        // The kind is tested before the cast, which holds for a bitmap button only. Other buttons
        // keep a plain caption.
        if (control_.kind() != ControlKind::BitButton
            || static_cast<ui::BitButton&>(control_).buttonKind() != ui::BitButton::Kind::Close)
            return;
        setGlyph(ui::Glyph::Close, kBitButtonGlyph);
    }
    void setGlyph(ui::Glyph glyph, int layoutSize)
    {
        HBITMAP made = glyphBitmap(glyph, zoom().toPixels(layoutSize), resolveColor(ui::clBtnFace));
        // The button gets the new bitmap before the old one is deleted, so that it never paints
        // with a dead handle.
        SendMessageW(hwnd_, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(made));
        if (glyph_)
            DeleteObject(glyph_);
        glyph_ = made;
    }
    HBITMAP glyph_ = nullptr;
    bool focusWithheld_ = false;
};

// A tool button: its glyph, a tooltip, and no focus of its own, so that it
// never takes the focus away from where the user is.
class SpeedButtonPeer : public ButtonPeer {
public:
    using ButtonPeer::ButtonPeer;
    // Runs before the base destructors, while hwnd_ is still there: the tooltip window finds the
    // tool by the parent and window handles that toolInfo() fills in.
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
        // The button may be created before the form has its tooltip window; addToolTip() then
        // registers it later.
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
        // Windows sends this in place of the second of two quick presses, which must count as a
        // press too.
        case WM_LBUTTONDBLCLK:
            if (control_.reachable()) {
                pressed_ = true;
                // With the capture, the release comes here even when the mouse has left the
                // button.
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
                // Cleared before ReleaseCapture(), which sends WM_CAPTURECHANGED at once; that
                // case would otherwise take the press for a cancelled one. The click comes last,
                // when the press is fully settled.
                pressed_ = false;
                original(BM_SETSTATE, FALSE, 0);
                ReleaseCapture();
                if (click)
                    form_.click(control_, hwnd_, false);
            }
            result = 0;
            return true;
        case WM_CAPTURECHANGED:
            // Something else took the capture in mid-press: the button comes up again without a
            // click.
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
        setGlyph(static_cast<ui::SpeedButton&>(control_).glyph(), kSpeedButtonGlyph);
    }

private:
    bool inside(LPARAM lParam) const
    {
        RECT r;
        GetClientRect(hwnd_, &r);
        // Under capture the mouse may be left of or above the window, and these macros keep the
        // sign: -5 read as an unsigned word would be 65531.
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        return PtInRect(&r, p);
    }
    TOOLINFOW toolInfo()
    {
        // Kept in a member because lpszText points into it after this method returns; the next
        // call replaces it. A hint that is not to be shown becomes an empty text while the tool
        // stays registered, so syncHint() only has to update the text.
        text_ = toWide(control_.showHint() ? control_.hint() : std::string());
        TOOLINFOW tool {};
        tool.cbSize = sizeof tool;
        // The tool is identified by its window handle, and the tooltip window watches that
        // window's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = GetParent(hwnd_);
        tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
        tool.lpszText = text_.data();
        return tool;
    }
    bool pressed_ = false;
    std::wstring text_;
};

} // namespace

std::unique_ptr<WindowPeer> makeButtonPeer(ui::Control& control, FormPeer& form)
{
    return std::make_unique<ButtonPeer>(control, form);
}

std::unique_ptr<WindowPeer> makeSpeedButtonPeer(ui::Control& control, FormPeer& form)
{
    return std::make_unique<SpeedButtonPeer>(control, form);
}

// The cast relies on controls of this kind having been given a peer by makeSpeedButtonPeer();
// other peers are left alone.
void addToolTip(WindowPeer& peer)
{
    if (peer.control().kind() == ui::ControlKind::SpeedButton)
        static_cast<SpeedButtonPeer&>(peer).addTool();
}

} // namespace ui::win32
