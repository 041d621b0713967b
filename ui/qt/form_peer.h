#pragma once

#include "ui/form.h"
#include "ui/qt/widget_peer.h"
#include "ui/qt/widgets.h"
#include "ui/qt/zoom.h"

#include <QPointer>

class QScrollArea;

namespace ui::qt {

class WindowFitter;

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

    // Picks the zoom at which the window fits its screen, sizes it and puts
    // it inside the screen; again whenever its screen changes.
    void fitWindow();

    // The zoom of every widget and of all painting in the window.
    Zoom zoom() const { return zoom_; }
    // Shows every control at another zoom, now the zoom in force; the window
    // keeps its size.
    void setZoom(Zoom zoom);
    // Shows every control at another zoom, as the window's zoom controller
    // decided.
    void applyZoom(Zoom zoom);
    // The client area gets the form's client size at the zoom; the menu bar
    // sits above.
    QSize windowSize(Zoom zoom) const;
    void resizeWindow();
    // Scrolls a client area smaller than its layout so that `rect` of
    // `widget` can be seen (ui::scrolledToShow).
    void showInView(const QWidget& widget, const QRect& rect);

protected:
    // The outer frame's place; the size follows the client area.
    void syncBounds() override;
    void syncCaption() override;
    void syncFont() override;
    void syncColors() override;
    void syncEnabled() override;
    void syncClosed() override;

private:
    void syncClientMinimum();

private:
    ui::Form& form_;
    // Holds the client area, and shows scroll bars only where the window is
    // smaller than the layout at the zoom shown.
    QPointer<QScrollArea> scroll_;
    QPointer<ContainerWidget> client_;
    Zoom zoom_;
    QPointer<WindowFitter> fitter_;
};

// The form's peer, once realised.
inline FormPeer* formPeerOf(const ui::Control& form)
{
    if (form.kind() != ui::ControlKind::Form)
        return nullptr;
    return static_cast<FormPeer*>(widgetPeerOf(form));
}

} // namespace ui::qt
