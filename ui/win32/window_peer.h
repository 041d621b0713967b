#pragma once

#include "ui/control.h"
#include "ui/mirroring_peer.h"
#include "ui/win32/text.h"
#include "ui/zoom.h"

#include <unordered_map>
#include <vector>
#include <windows.h>

// What the files of the Win32 back end share: the peer of a control with a
// window of its own (its painting of graphic children is in
// graphic_painting.cpp), and the state of the windows' messages.

namespace ui::win32 {

const wchar_t kFormClass[] = L"UiForm";
const wchar_t kPanelClass[] = L"UiPanel";
// Posted to a container: paint what its graphic children changed, in one go.
constexpr UINT kFlushRepaints = WM_APP + 1;
// Never sent: looking for it finds nothing.
constexpr UINT kNoMessage = WM_APP + 2;

class FormPeer;
class WindowPeer;

extern std::unordered_map<HWND, WindowPeer*> peersByWindow;
// Above zero while a key message is dispatched: a click then came from the
// keyboard.
extern int keyboardDepth;
// The grid while it handles a press or a key: the texts it changes follow
// its cells onto the screen.
extern WindowPeer* gridInInput;

WindowPeer* peerOf(HWND hwnd);
// The peer of a realised control with a window of its own, else null. A menu
// item's peer is no window; every other peer this back end makes is one.
WindowPeer* windowPeerOf(const ui::Control& control);
// The form's peer, once realised.
FormPeer* formPeerOf(const ui::Control& form);

// The back end's side of a control that has a window of its own; it also
// paints the graphic children of that control.
class WindowPeer : public ui::MirroringPeer {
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
    void syncBounds() override;
    void syncCaption() override
    {
        if (showsCaption())
            SetWindowTextW(hwnd_, toWide(control_.caption()).c_str());
    }
    void syncFont() override;
    void syncEnabled() override
    {
        if (followsEnabled())
            EnableWindow(hwnd_, control_.enabled());
    }
    void syncVisible() override { ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE); }
    void syncColors() override { InvalidateRect(hwnd_, nullptr, TRUE); }

    // Messages of its own window before its class sees them; true when
    // answered with `result`.
    bool common(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual bool handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The form's focus cues have just been shown, with this window focused.
    virtual void cuesNowShown() { }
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
    // Whether a native control's own procedure is running, which asks for
    // its text while it paints.
    static bool insideNative();
    void paint();
    void paintArea(HDC screen, const RECT& area);
    bool mouse(UINT msg, WPARAM wParam, LPARAM lParam);
    void queueRepaint(const RECT& r);
    void flushRepaints();

    // While the grid handles a press or a key: its cells go on the screen
    // the moment it returns, and only then the texts it changed.
    class GridInput {
    public:
        explicit GridInput(WindowPeer& peer);
        ~GridInput();
        GridInput(const GridInput&) = delete;
        GridInput& operator=(const GridInput&) = delete;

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

// The window classes of the form and the panel, registered once.
void registerClasses();
// Puts the grid's cells on the screen, then the texts its input changed.
void showGridChanges(WindowPeer& grid);

} // namespace ui::win32
