#pragma once

#include "ui/form.h"
#include "ui/qt/widget_peer.h"
#include "ui/qt/widgets.h"

#include <QPointer>

namespace ui::qt {

// A form's top-level window, with the client area below its menu bar that
// holds the form's controls.
class FormPeer : public WidgetPeer {
public:
    explicit FormPeer(ui::Form& form);
    ~FormPeer() override;

    FormWindow* window() const { return static_cast<FormWindow*>(widget_.data()); }
    QWidget* clientWidget() const override { return client_; }

    void childChanged(ui::Control& child, ui::Property property) override;
    void syncAll() override;

    // The client area gets the form's client size; the menu bar sits above.
    void fitWindow();

protected:
    // The outer frame's place; the size follows the client area.
    void syncBounds() override;
    void syncCaption() override;
    void syncFont() override;
    void syncColors() override;
    void syncEnabled() override;
    void syncClosed() override;

private:
    ui::Form& form_;
    QPointer<ContainerWidget> client_;
};

} // namespace ui::qt
