#pragma once

#include "ui/color.h"
#include "ui/component.h"
#include "ui/font.h"
#include "ui/mouse.h"
#include "ui/rect.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class CellGrid;
class Control;

// What a control is, so that a back end picks its peer, its painting and
// its accessible role in one switch.
enum class ControlKind {
    Form,
    Panel,
    GroupBox,
    Button,
    BitButton,
    SpeedButton,
    Label,
    StaticText,
    Edit,
    Memo,
    Shape,
    MainMenu,
    MenuItem,
    // A plain container.
    Other,
};

// Which property of a control changed, so a back end mirrors only that.
enum class Property {
    Bounds,
    Caption,
    Font,
    Color,
    BrushColor,
    Enabled,
    Visible,
    Hint,
    Lines,
    Closed,
};

// The back end's side of a control: a widget, or for a control painted by its
// parent, that parent's widget.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void changed(Property property) = 0;
    // A control painted by this peer's control changed.
    virtual void childChanged(Control& /*child*/, Property /*property*/) { }
};

// A control keeps its own properties; the application reads and writes them, and a
// back end, when one is attached, mirrors every change onto the screen.
class Control : public Component {
public:
    explicit Control(Control* parent);
    ~Control() override;

    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }
    // Changes whenever a child comes, goes, moves, shows or hides, so a back
    // end may keep what it derived from the children's places until then.
    unsigned childrenRevision() const { return childrenRevision_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    const Rect& bounds() const { return bounds_; }
    void setLeft(int v) { setBounds({ v, bounds_.top, bounds_.width, bounds_.height }); }
    void setTop(int v) { setBounds({ bounds_.left, v, bounds_.width, bounds_.height }); }
    void setBounds(const Rect& r);

    // Caption of buttons, labels and group boxes; the text of edits.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);

    const Font& font() const { return font_; }
    void setFont(Font font);

    Color color() const { return color_; }
    void setColor(Color c);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Position among its siblings for keyboard focus; -1 takes no focus.
    int tabOrder() const { return tabOrder_; }
    void setTabOrder(int order) { tabOrder_ = order; }

    const std::string& hint() const { return hint_; }
    void setHint(std::string text);
    bool showHint() const { return showHint_; }
    void setShowHint(bool on) { showHint_ = on; }

    // A press on a graphic child, at a point of its own area; a kind that
    // takes presses runs its handler here.
    virtual void mouseDown(MouseButton /*button*/, ShiftState /*shift*/, int /*x*/, int /*y*/) { }

    virtual ControlKind kind() const { return ControlKind::Other; }
    // Painted by its parent instead of having a widget of its own.
    bool isGraphic() const
    {
        const ControlKind k = kind();
        return k == ControlKind::Shape || k == ControlKind::Label;
    }

    // Enabled and visible, and so are all its containers: input can reach it.
    bool reachable() const;

    // The topmost visible and enabled graphic child at a point of this
    // control's client area, or nullptr. Disabled or hidden ones let the
    // press through to whatever lies beneath.
    Control* graphicChildAt(int x, int y) const;

    // What a screen reader says of it where its caption does not tell: the
    // name of a field, and whether its appearing is news to announce.
    const std::string& accessibleName() const;
    void setAccessibleName(std::string name);
    bool announced() const;
    void setAnnounced(bool on);

    // Where the focus goes when this control holds it and a command given
    // from the keyboard disables it; nullptr leaves it to the desktop's next
    // stop. After a command from the mouse the focus goes nowhere.
    Control* focusAfterDisabling() const;
    void setFocusAfterDisabling(Control* control);

    // Graphic children that the keyboard moves over, or nullptr.
    CellGrid* cellGrid() const;
    void setCellGrid(std::unique_ptr<CellGrid> grid);

    ControlPeer* peer() const { return peer_.get(); }
    void setPeer(std::unique_ptr<ControlPeer> peer);

protected:
    void notify(Property property);

private:
    Control* parent_;
    std::vector<Control*> children_;
    unsigned childrenRevision_ = 0;
    // The places of the visible graphic children in one array, for hit
    // tests; made on the first one, so only containers carry it.
    struct GraphicPlaces;
    mutable std::unique_ptr<GraphicPlaces> graphicPlaces_;
    std::string name_;
    Rect bounds_;
    std::string caption_;
    Font font_;
    Color color_ = clBtnFace;
    bool enabled_ = true;
    bool visible_ = true;
    int tag_ = 0;
    int tabOrder_ = -1;
    std::string hint_;
    bool showHint_ = false;
    // What only a few controls have, apart, so that thousands of cells stay
    // small.
    struct Rare;
    Rare& rare();
    std::unique_ptr<Rare> rare_;
    std::unique_ptr<ControlPeer> peer_;
};

} // namespace ui
