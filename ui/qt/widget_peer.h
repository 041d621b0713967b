#pragma once

#include "ui/color.h"
#include "ui/control.h"
#include "ui/mirroring_peer.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace ui::qt {

// The peer of a control with a widget of its own. It owns the widget and
// mirrors every property change onto it; each kind overrides what it shows.
class WidgetPeer : public ui::MirroringPeer {
public:
    WidgetPeer(ui::Control& control, QWidget* widget, bool owned = true);
    ~WidgetPeer() override;

    ui::Control& control() const { return control_; }
    QWidget* widget() const { return widget_; }
    // Where the control's children go; nullptr for a control that holds
    // none.
    virtual QWidget* clientWidget() const { return nullptr; }

    void changed(ui::Property property) override;

    // Brings the new widget up to the control's state.
    virtual void syncAll();
    // Places and sizes the widget again at its window's new zoom.
    void syncZoom()
    {
        syncBounds();
        syncFont();
    }

protected:
    void syncBounds() override;
    void syncFont() override;
    void syncEnabled() override;
    // Before the widget that holds the focus is disabled.
    void handOverFocus();
    void syncVisible() override;
    void syncHint() override;
    // A screen reader's name where the caption does not give one.
    void syncAccessibleName();

    ui::Control& control_;
    QPointer<QWidget> widget_;

private:
    bool owned_;
};

// Puts a control's colour into a palette role unless it is the desktop's
// colour that the role inherits anyway; inherited roles follow the desktop.
void setRole(QPalette& palette, QPalette::ColorRole role, ui::Color color,
    std::optional<ui::Color> inherited);

// From the first window on, tells the keyboard's commands from the mouse's,
// which decides where the focus goes from a control they disable.
void watchLatestInput();

// The peer of a control, when it has a widget of its own.
WidgetPeer* widgetPeerOf(const ui::Control& control);
// The peer of a widget or of the nearest widget around it that has one.
WidgetPeer* peerAround(const QWidget* widget);

} // namespace ui::qt
