#pragma once

#include "ui/cell_grid.h"
#include "ui/control.h"
#include "ui/keyboard.h"
#include "ui/zoom_controller.h"

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace ui {
class Form;
}

namespace ui::web {

namespace bridge {
struct Event;
}

// A form realised on the page: an element for each control, a canvas for
// each container that paints graphic children, an accessible grid for each
// cell grid. The page's viewport is the window the zoom is fitted to.
class Page : private ui::ZoomedWindow, private ui::CellGrid::Observer {
public:
    explicit Page(ui::Form& form);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Hands one event to the controls, then puts what changed on the page.
    void handle(const bridge::Event& event);
    // Puts what the controls changed on the page.
    void flush();

    // From the peers.
    void changed(ui::Control& control, ui::Property property);
    void childChanged(ui::Control& container, ui::Control& child, ui::Property property);

private:
    struct Canvas;
    struct Grid;

    // ZoomedWindow
    ui::Size windowSize(ui::Zoom zoom) const override;
    ui::Size currentSize() const override;
    void applyZoom(ui::Zoom zoom) override;
    void resize(ui::Size) override { }
    void placeInside(const ui::Rect&) override { }
    // CellGrid::Observer
    void cursorMoved(int from, int to) override;

    void realise(ui::Control& control, int parent);
    int idOf(const ui::Control* control) const;
    ui::Control* controlOf(int id) const;
    void syncAll(ui::Control& control);
    void sync(ui::Control& control, ui::Property property);
    void syncAccessible(ui::Control& control);
    void placeCanvas(Canvas& canvas);
    void paint(Canvas& canvas, const std::vector<ui::Rect>& areas);
    void showCursor(Grid& grid);
    void fitViewport();
    int menuHeight(ui::Zoom zoom) const;

    void click(ui::Control& control, ui::InputSource source);
    void key(const bridge::Event& event);
    void menuKey(const bridge::Event& event);
    // Opens the menu whose title has this access key, if any.
    void openMenuByKey(char32_t character);
    void mouseDown(const bridge::Event& event);
    // Runs a command and moves the focus on where it disabled the control
    // that had it.
    template <class Command> void command(ui::InputSource source, Command run);

    ui::Form& form_;
    ui::Zoom zoom_;
    // The device pixels per page pixel the canvases were made for.
    double deviceRatio_ = 0;
    ui::ZoomController zoomer_;
    std::vector<ui::Control*> controls_; // by id, 0 for none
    std::unordered_map<const ui::Control*, int> ids_;
    std::unordered_map<int, std::unique_ptr<Canvas>> canvases_; // by container id
    std::unordered_map<int, std::unique_ptr<Grid>> grids_; // by container id
    std::set<int> dirtyCanvases_;
    std::set<int> dirtyGrids_;
    // Memos whose lines changed, shown once a command is done: a command
    // may fill one line by line.
    std::set<ui::Control*> dirtyLines_;
};

} // namespace ui::web
