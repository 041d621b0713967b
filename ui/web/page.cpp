/*
 * Mirrors a form's controls as numbered elements on the page and turns the page's events into
 * input for those controls. The constructor picks a zoom, makes the elements, sends their
 * properties and paints; from then on each control's peer reports changes. Most simple properties
 * go to the page at once through sync, while memo text, canvas areas and grid cells collect in
 * dirty sets until flush, which handle runs after each event unless the form has closed. The page
 * borrows the controls, so they must outlive it.
 */
#include "ui/web/page.h"

#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/file_drop.h"
#include "ui/form.h"
#include "ui/glyph_drawing.h"
#include "ui/graphic_drawing.h"
#include "ui/input.h"
#include "ui/key.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/menu_keys.h"
#include "ui/mnemonic.h"
#include "ui/shape.h"
#include "ui/speed_button.h"
#include "ui/web/bridge.h"
#include "ui/web/canvas_painter.h"
#include "ui/web/style.h"

#include <algorithm>
#include <cmath>

namespace ui::web {

namespace {

using bridge::ElementKind;

// The peer of a control with an element: it hands every change to the page.
class ElementPeer : public ui::ControlPeer {
public:
    // Both references are borrowed. The page's destructor takes the peers off the controls, so
    // none is left pointing at a page that is gone.
    ElementPeer(Page& page, ui::Control& control)
        : page_(page)
        , control_(control)
    {
    }
    void changed(ui::Property property) override { page_.changed(control_, property); }
    void childChanged(ui::Control& child, ui::Property property) override
    {
        page_.childChanged(control_, child, property);
    }

private:
    Page& page_;
    ui::Control& control_;
};

// Decides whose children get elements of their own and who may have a canvas for graphic children.
// Kind Other counts as a container and is shown as a panel.
bool isContainer(ControlKind kind)
{
    return kind == ControlKind::Form || kind == ControlKind::Panel || kind == ControlKind::GroupBox
        || kind == ControlKind::Other;
}

// Read once, when realise makes the element. A menu item is a Menu if it has children at that
// moment and a plain MenuItem if not; gaining children later does not change its element.
ElementKind elementKind(const ui::Control& c)
{
    switch (c.kind()) {
    case ControlKind::Form:
        return ElementKind::Form;
    case ControlKind::GroupBox:
        return ElementKind::GroupBox;
    case ControlKind::Button:
    case ControlKind::BitButton:
        return ElementKind::Button;
    case ControlKind::SpeedButton:
        return ElementKind::ToolButton;
    case ControlKind::StaticText:
        return ElementKind::StaticText;
    case ControlKind::Edit:
        return ElementKind::Edit;
    case ControlKind::Memo:
        return ElementKind::Memo;
    case ControlKind::MainMenu:
        return ElementKind::MenuBar;
    case ControlKind::MenuItem:
        return c.children().empty() ? ElementKind::MenuItem : ElementKind::Menu;
    case ControlKind::Label:
        return ElementKind::SpokenText;
    case ControlKind::Panel:
    case ControlKind::Shape:
    case ControlKind::Other:
        break;
    }
    return ElementKind::Panel;
}

// The side of a button's glyph in the layout, 0 for none.
int glyphSide(const ui::Control& c, ui::Glyph& glyph)
{
    // `glyph` is written for the two button kinds only; for other kinds the caller's value stays.
    // The sides are in layout units, and the zoom is applied when the canvas is placed.
    if (c.kind() == ControlKind::SpeedButton) {
        glyph = static_cast<const ui::SpeedButton&>(c).glyph();
        return glyph == ui::Glyph::None ? 0 : 25;
    }
    if (c.kind() == ControlKind::BitButton) {
        glyph = ui::Glyph::Close;
        return 16;
    }
    return 0;
}

// The control must be a Memo, as the cast is unchecked; sync tests the kind first. Each line is
// added with a break and the last break is dropped, so "a" and "b" give "a\nb", and no lines give
// an empty text.
std::string joinedLines(const ui::Control& c)
{
    std::string text;
    for (const std::string& line : static_cast<const ui::Memo&>(c).lines())
        text += line + "\n";
    if (!text.empty())
        text.pop_back();
    return text;
}

// The smallest rectangle around both. For (0, 0, 10, 10) and (20, 5, 10, 10), given as left, top,
// width and height, it is (0, 0, 30, 15).
ui::Rect unite(const ui::Rect& a, const ui::Rect& b)
{
    const int l = std::min(a.left, b.left);
    const int t = std::min(a.top, b.top);
    const int r = std::max(a.left + a.width, b.left + b.width);
    const int d = std::max(a.top + a.height, b.top + b.height);
    return { l, t, r - l, d - t };
}

// The comparisons are strict, so rectangles that only touch do not overlap: one from 0 with width
// 10 and one starting at 10 are apart.
bool overlaps(const ui::Rect& a, const ui::Rect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

} // namespace

// A canvas over a container's client area: its graphic children, or a
// button's glyph.
struct Page::Canvas {
    ui::Control* control = nullptr;
    int id = 0;
    // Filled in by placeCanvas, which has to run before the first paint.
    ui::DeviceScale device;
    std::vector<ui::Rect> dirty; // in page pixels
    // When set, flush paints the whole canvas and ignores the single areas. It starts set because
    // nothing has been drawn yet.
    bool all = true;
    // None marks a canvas for graphic children; any other value marks one that shows just this
    // glyph.
    ui::Glyph glyph = ui::Glyph::None;
    int glyphSide = 0;
};

struct Page::Grid {
    ui::CellGrid* grid = nullptr;
    int id = 0;
    // Leads from a changed cell control back to its index, which is what the page knows a cell by.
    std::unordered_map<const ui::Control*, int> indexOf;
    // A set, so a cell that changes several times before a flush is sent once.
    std::set<int> dirty;
    bool all = true;
};

// The steps build on each other: the zoom comes first, then the elements, then their properties,
// then sizes and canvases, and painting last.
Page::Page(ui::Form& form)
    : form_(form)
    , zoom_(form.zoomRange())
    , zoomer_(*this, form.zoomRange())
{
    // Index 0 is taken by a null entry, so that real ids start at 1 and 0 can mean no element.
    controls_.push_back(nullptr);
    // The zoom is chosen before the elements are made, each at its size.
    zoomer_.setSizedByDesktop(true);
    int w = 0;
    int h = 0;
    bridge::viewportSize(w, h);
    zoomer_.setScreen({ 0, 0, w, h }, ui::Zoom(form.zoomRange()));
    zoomer_.chooseZoom();
    realise(form, 0);
    // The menu is made here at the top level, because realise passes over it among the form's
    // children.
    if (ui::MainMenu* menu = form.menu())
        realise(*menu, 0);
    // Everything but the bounds, which applyZoom sends next for all controls together.
    for (ui::Control* c : controls_)
        if (c)
            syncAll(*c);
    // The zoom is unchanged here, so this call sends sizes and makes the canvases and grids but
    // does not send the fonts again.
    applyZoom(zoom_);
    fitViewport();
    flush();
}

// Grids and controls live on after the page, so they must stop reporting to it. Labels were given
// no peer, and clearing theirs as well does no harm to the loop's result.
Page::~Page()
{
    for (auto& [id, grid] : grids_)
        grid->grid->setObserver(nullptr);
    for (ui::Control* c : controls_)
        if (c)
            c->setPeer(nullptr);
}

// Gives 0 for a control without an element, such as a shape or a label left out by realise.
// Callers test for that or pass it on as no element.
int Page::idOf(const ui::Control* control) const
{
    const auto it = ids_.find(control);
    return it == ids_.end() ? 0 : it->second;
}

ui::Control* Page::controlOf(int id) const
{
    // The sign is tested before the cast, as a negative id would otherwise become a huge index. An
    // id the page made up or that is out of range gives null.
    return id > 0 && std::size_t(id) < controls_.size() ? controls_[std::size_t(id)] : nullptr;
}

// Makes the element for a control and then, for containers and menus, for its children, so a
// parent's element exists before any child names it. Shapes get none; they are only painted on
// their container's canvas.
void Page::realise(ui::Control& control, int parent)
{
    const ControlKind kind = control.kind();
    if (kind == ControlKind::Shape)
        return;
    // A painted caption has an element only for screen readers to read.
    if (kind == ControlKind::Label && !ui::accessibleSeen(control))
        return;
    // The id is the control's index in controls_, so the push_back must follow before anything
    // else is added. This is what lets controlOf look a control up directly.
    const int id = int(controls_.size());
    controls_.push_back(&control);
    ids_.emplace(&control, id);
    bridge::make(id, parent, elementKind(control));
    // A label gets no peer of its own here: its changes are handled in childChanged, by way of its
    // container.
    if (kind != ControlKind::Label)
        control.setPeer(std::make_unique<ElementPeer>(*this, control));

    ui::Glyph glyph = ui::Glyph::None;
    // A side of 0 means no glyph and so no canvas. The canvas is only recorded here; placeCanvas
    // makes it on the page once sizes are sent.
    if (const int side = glyphSide(control, glyph)) {
        auto canvas = std::make_unique<Canvas>();
        canvas->control = &control;
        canvas->id = id;
        canvas->glyph = glyph;
        canvas->glyphSide = side;
        canvases_.emplace(id, std::move(canvas));
    }
    // Other kinds end here, so children of a button or an edit would get no elements.
    if (!isContainer(kind) && kind != ControlKind::MainMenu && kind != ControlKind::MenuItem)
        return;
    // A container without graphic children gets no canvas at all. This is decided once, when the
    // element is made.
    const bool painted = std::any_of(control.children().begin(), control.children().end(),
        [](const ui::Control* c) { return c->isGraphic(); });
    if (painted && isContainer(kind)) {
        auto canvas = std::make_unique<Canvas>();
        canvas->control = &control;
        canvas->id = id;
        canvases_.emplace(id, std::move(canvas));
    }
    // The page becomes the grid's observer and the destructor undoes it. The grid starts out
    // dirty, so the first flush names every cell.
    if (ui::CellGrid* cells = control.cellGrid()) {
        auto grid = std::make_unique<Grid>();
        grid->grid = cells;
        grid->id = id;
        for (int i = 0; i < cells->count(); ++i)
            grid->indexOf.emplace(&cells->cell(i), i);
        cells->setObserver(this);
        grids_.emplace(id, std::move(grid));
        dirtyGrids_.insert(id);
    }
    // The main menu is left to the constructor, which makes it outside the form's element.
    for (ui::Control* child : control.children())
        if (child->kind() != ControlKind::MainMenu)
            realise(*child, id);
}

void Page::syncAll(ui::Control& control)
{
    // Bounds is left out on purpose, as it depends on the zoom and belongs to applyZoom.
    // BrushColor and Closed are missing because sync does nothing for them.
    for (ui::Property p :
        { ui::Property::Caption, ui::Property::Font, ui::Property::Color, ui::Property::Enabled,
            ui::Property::Visible, ui::Property::Hint, ui::Property::Lines })
        sync(control, p);
}

void Page::changed(ui::Control& control, ui::Property property)
{
    // A memo's text is sent whole, so it waits for flush: ten lines added while handling one event
    // cost one transfer, not ten.
    if (property == ui::Property::Lines) {
        dirtyLines_.insert(&control);
        return;
    }
    sync(control, property);
    // Whatever a screen reader reads of it may have changed with it.
    if (property != ui::Property::Bounds)
        syncAccessible(control);
    // A cell's state can depend on controls around it, so a change of either property on any
    // control with a peer has all cells of all grids sent again.
    if (property == ui::Property::Enabled || property == ui::Property::Visible)
        for (auto& [id, grid] : grids_)
            dirtyGrids_.insert(id), grid->all = true;
}

// Sends one property's current value to the element and does nothing for a control without one.
// Values are read from the control at this moment, so calling it twice is harmless.
void Page::sync(ui::Control& control, ui::Property property)
{
    const int id = idOf(&control);
    if (!id)
        return;
    const ControlKind kind = control.kind();
    switch (property) {
    case ui::Property::Bounds: {
        // Menus are given no bounds; their place is left to the page.
        if (kind == ControlKind::MenuItem || kind == ControlKind::MainMenu)
            break;
        const ui::Rect r = zoom_.toPixels(control.bounds());
        // The form sits at the page's origin, whatever position it has on a desktop. placeCanvas
        // counts on this when it adds up offsets.
        if (kind == ControlKind::Form)
            bridge::setBounds(id, 0, 0, r.width, r.height);
        else
            bridge::setBounds(id, r.left, r.top, r.width, r.height);
        // A canvas is sized from its control, so it is made again whenever the bounds are sent.
        if (auto it = canvases_.find(id); it != canvases_.end())
            placeCanvas(*it->second);
        break;
    }
    case ui::Property::Caption:
        // An edit sends its text under this property. A memo's text goes with Lines instead, and
        // the form's caption is not sent as element text.
        if (kind == ControlKind::Edit)
            bridge::setText(id, static_cast<ui::Edit&>(control).text());
        else if (kind != ControlKind::Memo && kind != ControlKind::Form)
            bridge::setText(id, markedCaption(control.caption()));
        break;
    case ui::Property::Font: {
        // The size comes from the zoomed font, the colour from the control's own font, which the
        // zoom does not concern.
        const ui::Font f = zoom_.font(control.font());
        bridge::setFont(
            id, familyOf(f.name), f.height, f.bold, f.italic, cssColor(control.font().color));
        break;
    }
    case ui::Property::Color:
        if (kind != ControlKind::MenuItem && kind != ControlKind::MainMenu)
            bridge::setBackground(id, cssColor(control.color()));
        break;
    case ui::Property::Enabled:
        bridge::setEnabled(id, control.enabled());
        break;
    case ui::Property::Visible:
        bridge::setVisible(id, control.visible());
        break;
    case ui::Property::Hint:
        // With hints switched off an empty text is sent, which replaces a hint sent earlier.
        bridge::setHint(id, control.showHint() ? control.hint() : std::string());
        break;
    case ui::Property::Lines:
        if (kind == ControlKind::Memo)
            bridge::setText(id, joinedLines(control));
        break;
    case ui::Property::BrushColor:
    case ui::Property::Closed:
        break;
    }
}

void Page::syncAccessible(ui::Control& control)
{
    const int id = idOf(&control);
    if (!id)
        return;
    // The node is built afresh on each call, so name, shortcut and state are those of this moment
    // and nothing needs to be kept in step.
    const ui::AccessibleNode node(control);
    const ui::AccessibleState state = node.state();
    bridge::setAccessibleName(id, node.name(), node.description());
    bridge::setAccessKey(id, node.shortcut());
    bridge::setFocusable(id, state.focusable);
    bridge::setReadOnly(id, state.readOnly);
    bridge::setAnnounced(id, state.announced);
}

// Handles a change in a child on behalf of its container: marks the child's area of the canvas,
// its cell in a grid, and updates the spoken text of a label. Painting waits for flush.
void Page::childChanged(ui::Control& container, ui::Control& child, ui::Property property)
{
    const int id = idOf(&container);
    if (property == ui::Property::Bounds) {
        // Where it was is not known any more: the whole canvas.
        if (auto it = canvases_.find(id); it != canvases_.end())
            it->second->all = true, dirtyCanvases_.insert(id);
    }
    if (auto it = canvases_.find(id); it != canvases_.end()) {
        ui::Rect r = zoom_.toPixels(child.bounds());
        // A label may draw a little outside its bounds, so its area grows by the overhang on all
        // four sides: m to the left and top, and 2 * m in width and height to cover both ends.
        if (child.kind() == ControlKind::Label) {
            constexpr int m = ui::kLabelOverhang;
            r = { r.left - m, r.top - m, r.width + 2 * m, r.height + 2 * m };
        }
        // Added even when the whole canvas is already marked; flush then ignores the list and
        // clears it.
        it->second->dirty.push_back(r);
        dirtyCanvases_.insert(id);
    }
    if (auto it = grids_.find(id); it != grids_.end()) {
        // Not every child of a grid's container is a cell, so one that is not found is passed
        // over.
        const auto cell = it->second->indexOf.find(&child);
        if (cell != it->second->indexOf.end()) {
            it->second->dirty.insert(cell->second);
            dirtyGrids_.insert(id);
        }
    }
    if (child.kind() == ControlKind::Label && ui::accessibleSeen(child))
        if (const int label = idOf(&child)) {
            sync(child, property);
            if (property == ui::Property::Visible)
                bridge::setVisible(label, child.visible());
        }
}

// Makes the canvas on the page at the current zoom and keeps the scale for painting. The whole
// canvas is marked dirty, since earlier drawing cannot be counted on after this.
void Page::placeCanvas(Canvas& canvas)
{
    const ui::Control& c = *canvas.control;
    canvas.all = true;
    dirtyCanvases_.insert(canvas.id);
    if (canvas.glyph != ui::Glyph::None) {
        // A glyph's canvas is a square of its own with no shift, so the position of the button is
        // not needed.
        const int side = zoom_.toPixels(canvas.glyphSide);
        const double scale = bridge::makeCanvas(canvas.id, side, side, 0, 0);
        canvas.device = { scale, scale, 0, 0 };
        return;
    }
    const ui::Rect r = zoom_.toPixels(c.bounds());
    // The client origin on the page, in device pixels: the canvas starts on
    // the whole device pixel at or left of it, so that cells land on whole
    // device pixels however the page is scaled.
    int left = 0;
    int top = 0;
    // Adds up the offsets of the control and its parents, stopping at the form, which is at the
    // origin. Each level is rounded on its own, just as sync sends it, so the sum matches where
    // the elements really are.
    for (const ui::Control* p = &c; p && p->kind() != ControlKind::Form; p = p->parent()) {
        const ui::Rect b = zoom_.toPixels(p->bounds());
        left += b.left;
        top += b.top;
    }
    const double dpr = bridge::devicePixelRatio();
    // The shift is the fraction of a device pixel at the origin. With left at 10 and a ratio of
    // 1.25 the origin is at 12.5, so the shift is 0.5; at a whole ratio it is 0.
    const double shiftX = left * dpr - std::floor(left * dpr);
    const double shiftY = top * dpr - std::floor(top * dpr);
    const double scale = bridge::makeCanvas(canvas.id, r.width, r.height, shiftX, shiftY);
    canvas.device = { scale, scale, shiftX, shiftY };
}

void Page::paint(Canvas& canvas, const std::vector<ui::Rect>& areas)
{
    // Its lifetime brackets the painting on the page, including on the early return for a glyph.
    CanvasPainter painter(canvas.id, canvas.device);
    // A glyph is drawn in full whatever areas are passed.
    if (canvas.glyph != ui::Glyph::None) {
        const double side = zoom_.toPixels(canvas.glyphSide);
        ui::drawGlyph(painter, canvas.glyph, { 0, 0, side, side });
        return;
    }
    for (const ui::Rect& area : areas) {
        // The clip keeps children that reach beyond the area from drawing over parts that are not
        // being repainted. The background goes first, as it wipes what was there.
        painter.pushClip(area);
        painter.fillRect(area, canvas.control->color());
        // The area is taken back to layout units to compare it with the children's bounds. It is
        // widened by the label overhang, and by 1 against rounding: with edges at 10 and 30 the
        // width is 21, so a child starting at 30 is still drawn.
        const ui::Rect layoutArea { zoom_.toLayout(area.left - ui::kLabelOverhang),
            zoom_.toLayout(area.top - ui::kLabelOverhang),
            zoom_.toLayout(area.left + area.width + ui::kLabelOverhang)
                - zoom_.toLayout(area.left - ui::kLabelOverhang) + 1,
            zoom_.toLayout(area.top + area.height + ui::kLabelOverhang)
                - zoom_.toLayout(area.top - ui::kLabelOverhang) + 1 };
        // Children are drawn in list order, so where they overlap the later one ends up on top.
        for (const ui::Control* child : canvas.control->children()) {
            if (!child->visible() || !child->isGraphic() || !overlaps(child->bounds(), layoutArea))
                continue;
            if (child->kind() == ControlKind::Shape)
                ui::drawShape(painter, static_cast<const ui::Shape&>(*child), zoom_);
            else
                ui::drawLabel(painter, *child, zoom_);
        }
        painter.popClip();
    }
}

// Sends what has been gathered since the last call and empties the dirty sets. Values are read now
// and not when they changed, so several changes to one control arrive as its final state.
void Page::flush()
{
    for (ui::Control* memo : dirtyLines_)
        sync(*memo, ui::Property::Lines);
    dirtyLines_.clear();
    for (int id : dirtyCanvases_) {
        // An id enters dirtyCanvases_ only for a canvas that exists, so at() finds it. The same
        // goes for dirtyGrids_ below.
        Canvas& canvas = *canvases_.at(id);
        std::vector<ui::Rect> areas;
        if (canvas.all) {
            const ui::Rect r = zoom_.toPixels(canvas.control->bounds());
            areas.push_back({ 0, 0, r.width, r.height });
        } else {
            // A cell's colour and state change together: one repaint.
            for (const ui::Rect& r : canvas.dirty)
                if (std::find(areas.begin(), areas.end(), r) == areas.end())
                    areas.push_back(r);
            // Up to 16 different areas are painted one by one. From 17 on they are replaced by the
            // one rectangle around them all, which may repaint more but walks the children once.
            constexpr std::size_t kFew = 16;
            if (areas.size() > kFew) {
                ui::Rect all = areas.front();
                for (const ui::Rect& r : areas)
                    all = unite(all, r);
                areas.assign(1, all);
            }
        }
        paint(canvas, areas);
        // Cleared in both cases, as areas may have been added while the whole canvas was marked.
        canvas.dirty.clear();
        canvas.all = false;
    }
    dirtyCanvases_.clear();
    for (int id : dirtyGrids_) {
        Grid& grid = *grids_.at(id);
        const ui::CellGrid& cells = *grid.grid;
        // Sends one cell's name, description and whether it is unavailable, found by its index in
        // the container.
        auto update = [&](int i) {
            const ui::AccessibleNode node(cells.container(), i);
            bridge::setCell(id, i, node.name(), node.description(), node.state().unavailable);
        };
        if (grid.all)
            for (int i = 0; i < cells.count(); ++i)
                update(i);
        else
            for (int i : grid.dirty)
                update(i);
        grid.dirty.clear();
        grid.all = false;
    }
    dirtyGrids_.clear();
}

ui::Size Page::windowSize(ui::Zoom zoom) const
{
    // The client size is used where it is set, each direction for itself; otherwise the form's
    // full size stands in. The menu bar's height comes on top.
    const int width = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
    const int height = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
    return { zoom.toPixels(width), zoom.toPixels(height) + menuHeight(zoom) };
}

int Page::menuHeight(ui::Zoom zoom) const
{
    // Without a menu no room is kept for a bar. With one, a font height of 20 gives 20 * 6 / 5 + 6
    // = 30.
    if (!form_.menu())
        return 0;
    // The bar is a line of its font with a little room: set so, it is
    // known at any zoom before it is shown.
    return zoom.fontHeight(form_.menu()->font().height) * 6 / 5 + 6;
}

// The size reported is that of the browser's viewport, not that of the form at the current zoom.
ui::Size Page::currentSize() const
{
    int w = 0;
    int h = 0;
    bridge::viewportSize(w, h);
    return { w, h };
}

// Takes over a zoom and, once elements exist, sends everything that depends on it: page size,
// bounds, fonts, canvases and grid geometry. It is also called with the unchanged zoom when the
// device pixel ratio has changed.
void Page::applyZoom(ui::Zoom zoom)
{
    // Compared before zoom_ is overwritten; fonts are sent only if the zoom really differs.
    const bool again = zoom != zoom_;
    zoom_ = zoom;
    // Kept so that a later resize event can tell whether the ratio has changed since.
    deviceRatio_ = bridge::devicePixelRatio();
    // Only the null entry at index 0 is there yet, so there is no element to update; the zoom and
    // ratio are still kept.
    if (controls_.size() <= 1)
        return;
    const ui::Size size = windowSize(zoom);
    bridge::setPageSize(size.width, size.height - menuHeight(zoom), menuHeight(zoom));
    for (ui::Control* c : controls_)
        if (c) {
            sync(*c, ui::Property::Bounds);
            if (again)
                sync(*c, ui::Property::Font);
        }
    for (ui::Control* c : controls_)
        if (c)
            syncAccessible(*c);
    for (auto& [id, canvas] : canvases_)
        placeCanvas(*canvas);
    for (auto& [id, grid] : grids_) {
        const ui::CellGrid& cells = *grid->grid;
        if (cells.count() == 0)
            continue;
        const ui::Rect first = zoom_.toPixels(cells.cell(0).bounds());
        // The pitch is the distance from the first cell to its neighbour: cells at 10 and 35 give
        // 25, whatever their width. Cells are counted row by row, so the one below the first has
        // index columns(). With a single column or row the pitch is 0.
        const ui::Rect right = cells.columns() > 1 ? zoom_.toPixels(cells.cell(1).bounds()) : first;
        const ui::Rect below
            = cells.rows() > 1 ? zoom_.toPixels(cells.cell(cells.columns()).bounds()) : first;
        bridge::makeGrid(id, cells.rows(), cells.columns(), first.left, first.top,
            right.left - first.left, below.top - first.top, first.width, first.height);
        // Marks every cell to be sent again after makeGrid, and places the cursor at its new
        // position.
        grid->all = true;
        dirtyGrids_.insert(id);
        showCursor(*grid);
    }
}

void Page::fitViewport()
{
    int w = 0;
    int h = 0;
    bridge::viewportSize(w, h);
    // The screen has to be set before fit, which works from the viewport just read.
    zoomer_.setScreen({ 0, 0, w, h }, ui::Zoom(form_.zoomRange()));
    zoomer_.fit();
}

// The arguments are not used; the cursor is read from each grid afresh. It is shown at once and
// does not wait for flush.
void Page::cursorMoved(int, int)
{
    for (auto& [id, grid] : grids_)
        showCursor(*grid);
}

void Page::showCursor(Grid& grid)
{
    const ui::CellGrid& cells = *grid.grid;
    // An empty grid has no cell to take the cursor's bounds from.
    if (cells.count() == 0)
        return;
    const int i = cells.cursor();
    const ui::Rect r = zoom_.toPixels(cells.cell(i).bounds());
    bridge::setGridCursor(grid.id, i, r.left, r.top, r.width, r.height, true);
}

// Runs something that may change the form and then repairs the keyboard focus. Clicks, mouse
// presses and cell presses go through here, so that the focus is not left on a control that can no
// longer hold it.
template <class Command> void Page::command(ui::InputSource source, Command run)
{
    // The focus and the list of stops are taken before the run, because afterwards the focused
    // control may be missing from both.
    ui::Control* focused = controlOf(bridge::focusedElement());
    const std::vector<ui::Control*> before = ui::focusStops(form_);
    run();
    // A closed form needs no focus, and handle skips its flush as well.
    if (form_.isClosed())
        return;
    // If nothing had the focus, or its holder can still keep it, the focus stays as it is.
    // Otherwise the next control is looked up from the old order, with the form itself as the last
    // resort.
    if (focused && !ui::isFocusStop(*focused)) {
        ui::Control* next = ui::focusAfterDisabled(form_, *focused, before, source);
        bridge::focus(next ? idOf(next) : idOf(&form_));
    }
}

void Page::click(ui::Control& control, ui::InputSource source)
{
    command(source, [&] { ui::sendClick(control); });
}

void Page::mouseDown(const bridge::Event& e)
{
    ui::Control* container = controlOf(e.id);
    if (!container)
        return;
    // Button 2 is the right one and 1 the middle one; any other number counts as left.
    const ui::MouseButton button = e.button == 2 ? ui::MouseButton::Right
        : e.button == 1                          ? ui::MouseButton::Middle
                                                 : ui::MouseButton::Left;
    // The modifier bits are translated one by one: 5 is 1 + 4 and so becomes Shift and Alt. Meta
    // has no counterpart here and is dropped.
    unsigned shift = ui::ShiftNone;
    if (e.modifiers & 1)
        shift |= ui::ShiftShift;
    if (e.modifiers & 2)
        shift |= ui::ShiftCtrl;
    if (e.modifiers & 4)
        shift |= ui::ShiftAlt;
    command(ui::InputSource::Mouse, [&] {
        // The event's position is in page pixels and is converted, since the controls work in
        // layout units.
        ui::sendMouseDown(
            *container, button, ui::ShiftState(shift), zoom_.toLayout(e.x), zoom_.toLayout(e.y));
    });
}

namespace {

// Unpacks an event for the key rules shared by key and menuKey. The modifiers are single bits, so
// 3 sets both shift and ctrl.
ui::KeyPress keyPressOf(const bridge::Event& e)
{
    ui::KeyPress press;
    press.key = ui::Key(e.key);
    press.character = char32_t(e.character);
    press.shift = e.modifiers & 1;
    press.ctrl = e.modifiers & 2;
    press.alt = e.modifiers & 4;
    press.meta = e.modifiers & 8;
    press.keypad = e.keypad;
    press.autoRepeat = e.repeat;
    return press;
}

} // namespace

void Page::menuKey(const bridge::Event& e)
{
    // The id must be that of a menu title; anything else is ignored.
    const ui::Control* title = controlOf(e.id);
    if (!title || title->kind() != ControlKind::MenuItem)
        return;
    // For this kind of event x is not a position but the highlighted item, -1 for none.
    const ui::MenuKeyAction action = ui::menuKeyAction(*title, e.x, keyPressOf(e));
    const std::vector<ui::MenuItem*> items = ui::menuItems(*title);
    switch (action.kind) {
    case ui::MenuKeyAction::Kind::Highlight:
        bridge::highlightMenuItem(e.id, action.item);
        break;
    case ui::MenuKeyAction::Kind::Choose:
        // The menus are closed before the click, which gives the focus back first; command then
        // sees the control that had it before the menu opened.
        bridge::closeMenus();
        // A menu's command counts as the mouse's.
        if (action.item >= 0 && std::size_t(action.item) < items.size())
            click(*items[std::size_t(action.item)], ui::InputSource::Mouse);
        break;
    case ui::MenuKeyAction::Kind::Close:
        bridge::closeMenus();
        break;
    case ui::MenuKeyAction::Kind::None:
        // Alt and another title's access key open that title's menu.
        if (e.modifiers & 4)
            openMenuByKey(char32_t(e.character));
        break;
    case ui::MenuKeyAction::Kind::Swallow:
        break;
    }
}

void Page::openMenuByKey(char32_t character)
{
    if (!form_.menu())
        return;
    // A character that matches no title does nothing.
    if (ui::Control* title = ui::menuTitleForKey(*form_.menu(), character))
        bridge::openMenu(idOf(title));
}

void Page::key(const bridge::Event& e)
{
    const ui::KeyPress press = keyPressOf(e);
    // May be null if the event names no known element; keyAction is given that as it is.
    ui::Control* focused = controlOf(e.id);
    // What a key means is decided by keyAction; the switch below only carries it out.
    const ui::KeyAction action = ui::keyAction(form_, focused, press);
    switch (action.kind) {
    case ui::KeyAction::Kind::Focus:
        bridge::focus(idOf(action.control));
        break;
    case ui::KeyAction::Kind::Press:
        click(*action.control, ui::InputSource::Keyboard);
        break;
    case ui::KeyAction::Kind::GridStep:
        // Stepping moves the cursor without pressing a cell, so it does not go through command as
        // PressCell does.
        if (ui::CellGrid* grid = action.control->cellGrid())
            grid->step(action.step);
        break;
    case ui::KeyAction::Kind::PressCell:
        if (ui::CellGrid* grid = action.control->cellGrid())
            command(ui::InputSource::Keyboard, [&] { grid->pressCursor(); });
        break;
    case ui::KeyAction::Kind::None:
        // Alt and a menu title's access key open that menu, as the
        // desktop's menu bar does.
        if (press.alt && !press.ctrl)
            openMenuByKey(press.character);
        break;
    // Neither kind calls for any action on the page here.
    case ui::KeyAction::Kind::Zoom:
    case ui::KeyAction::Kind::Swallow:
        break;
    }
}

void Page::handle(const bridge::Event& e)
{
    switch (e.kind) {
    case bridge::Event::Click:
        if (ui::Control* c = controlOf(e.id))
            click(*c, e.keyboard ? ui::InputSource::Keyboard : ui::InputSource::Mouse);
        break;
    case bridge::Event::MouseDown:
        mouseDown(e);
        break;
    case bridge::Event::Key:
        key(e);
        break;
    case bridge::Event::MenuKey:
        menuKey(e);
        break;
    case bridge::Event::Resize:
        // If fitting has applied a new zoom, applyZoom has also stored the new ratio, so the test
        // below does not apply it a second time.
        fitViewport();
        // The browser's zoom changes the device pixels under each page
        // pixel: the canvases are made again for them.
        if (bridge::devicePixelRatio() != deviceRatio_)
            applyZoom(zoom_);
        break;
    case bridge::Event::FileDropped:
        // Opened as the control that opens files opens one, with the
        // dropped file as its dialog's answer.
        if (ui::Control* target = ui::fileDropTarget(form_))
            click(*target, ui::InputSource::Mouse);
        // Must come after the click, whose dialog takes the file as its answer. If the click did
        // not use it, a later dialog will not get it by surprise.
        bridge::forgetDroppedFile();
        break;
    // These need no action of their own, but the flush below still runs after them.
    case bridge::Event::FocusIn:
    case bridge::Event::MenuOpened:
    case bridge::Event::None:
        break;
    }
    // One flush per event, after all its effects, so that changes made while handling it reach the
    // page together.
    if (!form_.isClosed())
        flush();
}

} // namespace ui::web
