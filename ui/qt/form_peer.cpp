#include "ui/qt/form_peer.h"

#include "ui/qt/container_peer.h"
#include "ui/qt/style.h"

#include <QMenuBar>

namespace ui::qt {

FormPeer::FormPeer(ui::Form& form)
    : WidgetPeer(form, new FormWindow(form))
    , form_(form)
{
    client_ = new ContainerWidget(form, ContainerWidget::Frame::None, window());
    window()->setCentralWidget(client_);
}

FormPeer::~FormPeer()
{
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
    int width = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
    int height = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
    if (QMenuBar* bar = window()->menuWidget() ? window()->menuBar() : nullptr)
        height += bar->sizeHint().height();
    window()->resize(width, height);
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
    window()->setFont(toQFont(form_.font()));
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
