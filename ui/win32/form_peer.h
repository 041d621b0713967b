#pragma once

#include "ui/application.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "ui/win32/accessibility.h"
#include "ui/win32/window_peer.h"
#include "ui/zoom.h"
#include "ui/zoom_controller.h"

#include <memory>
#include <utility>
#include <vector>

namespace ui::win32 {

// The form's top-level window: menu bar, focus, tooltips, zoom.
// A key as Windows sends it, for ui's rules; the modifiers as they are now.
ui::KeyPress keyPressOf(WPARAM key, LPARAM flags);

class FormPeer : public WindowPeer, private ui::ZoomedWindow {
public:
    FormPeer(ui::Form& form, HICON icon)
        : WindowPeer(form, *this)
        , form_(form)
        , icon_(icon)
        , zoom_(form.zoomRange())
        , zoomController_(*this, form.zoomRange())
    {
    }
    ~FormPeer() override;

    ui::Form& form() const { return form_; }
    ui::Zoom zoom() const { return zoom_; }
    HWND tooltips() const { return tooltips_; }
    FormAccessibility* accessibility() const { return accessibility_.get(); }
    // Whether focus frames show: from the first key on, until the desktop
    // says otherwise (WM_UPDATEUISTATE); not after a start by mouse.
    bool focusCuesShown() const { return focusCuesShown_; }

    void create(HWND parent) override;
    bool holdsChildren() const override { return true; }
    void syncAll() override
    {
        syncFont();
        if (madeInPlace_)
            showZoom();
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

    // The zoom, by the rules of ui::ZoomController, which this peer tells
    // the monitor's resolution and free area, the frame and whether the
    // desktop sized the window. Picks the largest zoom up to what the
    // resolution asks for at which the framed window fits the free area,
    // before any control is made.
    void chooseZoom();
    // Another monitor or resolution: fitted again, sized and placed.
    void fitMonitor();
    // Sizes the frame to the zoom in force and keeps it inside the free area.
    void showZoom();
    // Shows every control at `zoom`; the frame keeps its size.
    void applyZoom(ui::Zoom zoom) override;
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
    void focusTo(HWND window);
    // To the control's window; for none, to the form's, which takes no key.
    void focusTo(const ui::Control* control);
    void showFocusCues();
    void setFocusCues(bool shown);
    void noteFocus(WindowPeer& peer);
    // A text or visibility that a grid's input changed, applied once its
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
    void menuCommand(UINT id);
    // ui::ZoomedWindow: the client area's sizes; the frame and the menu bar
    // are the margins round it.
    ui::Size windowSize(ui::Zoom zoom) const override;
    ui::Size currentSize() const override;
    void resize(ui::Size size) override;
    void placeInside(const ui::Rect& freeArea) override;
    void reportMonitor();
    ui::Rect workArea() const;

    ui::Form& form_;
    HICON icon_;
    // The zoom shown, as the controller last had it applied.
    ui::Zoom zoom_;
    ui::ZoomController zoomController_;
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

} // namespace ui::win32
