#pragma once

#include "ui/control.h"

namespace ui {

// A peer that mirrors each property onto its native widget by one function
// a property, so that no back end writes the dispatch again.
class MirroringPeer : public ControlPeer {
protected:
    // Calls the sync function of `property`.
    void mirror(Property property)
    {
        switch (property) {
        case Property::Bounds:
            syncBounds();
            break;
        case Property::Caption:
            syncCaption();
            break;
        case Property::Font:
            syncFont();
            break;
        case Property::Color:
        case Property::BrushColor:
            syncColors();
            break;
        case Property::Enabled:
            syncEnabled();
            break;
        case Property::Visible:
            syncVisible();
            break;
        case Property::Hint:
            syncHint();
            break;
        case Property::Lines:
            syncLines();
            break;
        case Property::Closed:
            syncClosed();
            break;
        }
    }

    virtual void syncBounds() { }
    virtual void syncCaption() { }
    virtual void syncFont() { }
    virtual void syncColors() { }
    virtual void syncEnabled() { }
    virtual void syncVisible() { }
    virtual void syncHint() { }
    virtual void syncLines() { }
    virtual void syncClosed() { }
};

} // namespace ui
