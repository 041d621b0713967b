#include "ui/qt/form_peer.h"

#include "ui/qt/container_peer.h"
#include "ui/qt/menu_peer.h"
#include "ui/qt/style.h"
#include "ui/qt/window_fitter.h"

#include <QFontMetrics>
#include <QMenuBar>
#include <vector>

namespace ui::qt {

FormPeer::FormPeer(ui::Form& form)
    : WidgetPeer(form, new FormWindow(form))
    , form_(form)
{
    client_ = new ContainerWidget(form, ContainerWidget::Frame::None, window());
    window()->setCentralWidget(client_);
    fitter_ = new WindowFitter(*this);
}

FormPeer::~FormPeer()
{
    delete fitter_.data();
    if (client_)
        client_->detach();
    if (widget_)
        window()->detach();
}

void FormPeer::childChanged(ui::Control& child, ui::Property property)
{
    if (client_)
        repaintGraphicChild(client_, child, property);
}

void FormPeer::syncAll()
{
    syncBounds();
    syncFont();
    syncCaption();
    syncEnabled();
    // The event loop shows the window.
}

void FormPeer::fitWindow()
{
    if (fitter_)
        fitter_->fit();
}

void FormPeer::setZoom(Zoom zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    syncFont();
    std::vector<ui::Control*> all { &form_ };
    for (std::size_t i = 0; i < all.size(); ++i)
        for (ui::Control* child : all[i]->children())
            all.push_back(child);
    for (ui::Control* c : all) {
        if (c == &form_)
            continue;
        if (WidgetPeer* peer = widgetPeerOf(*c))
            peer->syncZoom();
        else if (auto* item = dynamic_cast<MenuItemPeer*>(c->peer()))
            item->changed(ui::Property::Font);
    }
    if (client_)
        client_->update();
}

QSize FormPeer::windowSize(Zoom zoom) const
{
    const int width = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
    const int height = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
    QSize size(zoom.toPixels(width), zoom.toPixels(height));
    if (QMenuBar* bar = window()->menuWidget() ? window()->menuBar() : nullptr) {
        // The bar's height at another zoom follows its font's.
        const int now = bar->sizeHint().height();
        const int textNow = QFontMetrics(bar->font()).height();
        const int textThen = zoom == zoom_
            ? textNow
            : QFontMetrics(toQFont(zoom.font(form_.menu()->font()))).height();
        size.rheight() += now - textNow + textThen;
    }
    return size;
}

void FormPeer::resizeWindow()
{
    window()->resize(windowSize(zoom_));
}

void FormPeer::syncBounds()
{
    window()->move(form_.left(), form_.top());
}

void FormPeer::syncCaption()
{
    window()->setWindowTitle(toQString(form_.caption()));
}

void FormPeer::syncFont()
{
    window()->setFont(toQFont(zoom_.font(form_.font())));
}

void FormPeer::syncColors()
{
    if (client_)
        client_->update();
}

void FormPeer::syncEnabled()
{
    if (!client_)
        return;
    client_->setPaletteQuietly(containerPalette(form_.enabled()));
    client_->setEnabled(form_.enabled());
}

void FormPeer::syncClosed()
{
    window()->hide();
}

} // namespace ui::qt
