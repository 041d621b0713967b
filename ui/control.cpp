#include "ui/control.h"

#include "ui/cell_grid.h"

#include <algorithm>

namespace ui {

Control::Control(Control* parent)
    : parent_(parent)
{
    if (parent_) {
        parent_->children_.push_back(this);
        ++parent_->childrenRevision_;
        font_ = parent_->font_;
    }
}

Control::~Control()
{
    for (Control* child : children_)
        child->parent_ = nullptr;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        ++parent_->childrenRevision_;
    }
}

void Control::notify(Property property)
{
    if (peer_)
        peer_->changed(property);
    else if (isGraphic() && parent_ && parent_->peer_)
        parent_->peer_->childChanged(*this, property);
}

void Control::setBounds(const Rect& r)
{
    if (r == bounds_)
        return;
    // The old place must be repainted too.
    if (isGraphic() && visible_)
        notify(Property::Visible);
    bounds_ = r;
    if (parent_)
        ++parent_->childrenRevision_;
    notify(Property::Bounds);
}

void Control::setCaption(std::string text)
{
    if (text == caption_)
        return;
    caption_ = std::move(text);
    notify(Property::Caption);
}

void Control::setFont(Font font)
{
    if (font == font_)
        return;
    font_ = std::move(font);
    notify(Property::Font);
}

void Control::setColor(Color c)
{
    if (c == color_)
        return;
    color_ = c;
    notify(Property::Color);
}

void Control::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    notify(Property::Enabled);
}

void Control::setVisible(bool on)
{
    if (on == visible_)
        return;
    visible_ = on;
    if (parent_)
        ++parent_->childrenRevision_;
    notify(Property::Visible);
}

void Control::setHint(std::string text)
{
    if (text == hint_)
        return;
    hint_ = std::move(text);
    notify(Property::Hint);
}

bool Control::reachable() const
{
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_ || !c->visible_)
            return false;
    return true;
}

struct Control::GraphicPlaces {
    struct Place {
        Rect bounds;
        Control* child;
    };
    std::vector<Place> places;
    unsigned revision = 0;
};

// Every press runs the loop below over thousands of places. Started at a
// whole cache line, its speed no longer depends on where the linker happens
// to put it: moved by 32 bytes alone, a headless press took 2.2 us, not 0.9.
__attribute__((aligned(64))) Control* Control::graphicChildAt(int x, int y) const
{
    // A grid has thousands of children scattered through memory; their
    // places are read from one array, kept until one comes, goes, moves,
    // shows or hides. Only a child under the point is looked at itself.
    if (!graphicPlaces_ || graphicPlaces_->revision != childrenRevision_) {
        if (!graphicPlaces_)
            graphicPlaces_ = std::make_unique<GraphicPlaces>();
        graphicPlaces_->places.clear();
        for (Control* c : children_)
            if (c->isGraphic() && c->visible_)
                graphicPlaces_->places.push_back({ c->bounds_, c });
        graphicPlaces_->revision = childrenRevision_;
    }
    const auto& places = graphicPlaces_->places;
    for (auto it = places.rbegin(); it != places.rend(); ++it)
        if (it->bounds.contains(x, y) && it->child->enabled_)
            return it->child;
    return nullptr;
}

struct Control::Rare {
    std::string accessibleName;
    bool announced = false;
    std::unique_ptr<CellGrid> cellGrid;
    Control* focusAfterDisabling = nullptr;
};

Control::Rare& Control::rare()
{
    if (!rare_)
        rare_ = std::make_unique<Rare>();
    return *rare_;
}

Control* Control::focusAfterDisabling() const
{
    return rare_ ? rare_->focusAfterDisabling : nullptr;
}

void Control::setFocusAfterDisabling(Control* control)
{
    rare().focusAfterDisabling = control;
}

const std::string& Control::accessibleName() const
{
    static const std::string none;
    return rare_ ? rare_->accessibleName : none;
}

void Control::setAccessibleName(std::string name)
{
    rare().accessibleName = std::move(name);
}

bool Control::announced() const
{
    return rare_ && rare_->announced;
}

void Control::setAnnounced(bool on)
{
    rare().announced = on;
}

CellGrid* Control::cellGrid() const
{
    return rare_ ? rare_->cellGrid.get() : nullptr;
}

void Control::setCellGrid(std::unique_ptr<CellGrid> grid)
{
    rare().cellGrid = std::move(grid);
}

void Control::setPeer(std::unique_ptr<ControlPeer> peer)
{
    peer_ = std::move(peer);
}

} // namespace ui
