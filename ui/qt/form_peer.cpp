#include "ui/qt/form_peer.h"

#include "ui/cell_grid.h"
#include "ui/qt/container_peer.h"
#include "ui/qt/graphic_kind.h"
#include "ui/qt/menu_peer.h"
#include "ui/qt/style.h"
#include "ui/qt/window_fitter.h"
#include "ui/scroll_into_view.h"

#include <QApplication>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <vector>

namespace ui::qt {

FormPeer::FormPeer(ui::Form& form)
    : WidgetPeer(form, new FormWindow(form))
    , form_(form)
    , zoom_(form.zoomRange())
{
    scroll_ = new QScrollArea(window());
    scroll_->setFrameShape(QFrame::NoFrame);
    // No stop of the Tab cycle, which ui decides.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    client_ = new ContainerWidget(form, ContainerWidget::Frame::None, scroll_);
    scroll_->setWidget(client_);
    window()->setCentralWidget(scroll_);
    syncClientMinimum();
    // A control that takes the focus comes into view; a grid shows the cell
    // under its cursor.
    QObject::connect(qApp, &QApplication::focusChanged, client_, [this](QWidget*, QWidget* now) {
        WidgetPeer* peer = now ? peerAround(now) : nullptr;
        if (!peer || peer->widget() != now)
            return;
        const ui::CellGrid* grid = peer->control().cellGrid();
        showInView(*now,
            grid && grid->count() > 0 ? paintedRect(grid->cell(grid->cursor())) : now->rect());
    });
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
    // Before any control has its widget, so that each is made at the zoom
    // the window will most likely show.
    if (fitter_)
        fitter_->chooseZoom();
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
    if (fitter_)
        fitter_->setZoom(zoom);
    else
        applyZoom(zoom);
}

void FormPeer::applyZoom(Zoom zoom)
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
        else if (c->kind() == ui::ControlKind::MenuItem && c->peer())
            c->peer()->changed(ui::Property::Font);
    }
    syncClientMinimum();
    if (client_)
        client_->update();
}

void FormPeer::syncClientMinimum()
{
    if (!client_)
        return;
    const int width = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
    const int height = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
    client_->setMinimumSize(zoom_.toPixels(width), zoom_.toPixels(height));
}

void FormPeer::showInView(const QWidget& widget, const QRect& rect)
{
    if (!scroll_ || !client_ || !client_->isAncestorOf(&widget))
        return;
    const QRect inClient(widget.mapTo(client_, rect.topLeft()), rect.size());
    QScrollBar* across = scroll_->horizontalScrollBar();
    QScrollBar* down = scroll_->verticalScrollBar();
    const QSize view = scroll_->viewport()->size();
    const ui::Point to = ui::scrolledToShow({ across->value(), down->value() }, toSize(view),
        toSize(client_->size()), toRect(inClient));
    across->setValue(to.x);
    down->setValue(to.y);
}

namespace {

// About the height of a line of text at a pixel size, without loading the
// font: asking for a size the window will not show costs a font lookup.
int lineHeightGuess(int pixelSize)
{
    return (pixelSize * 6 + 4) / 5;
}

} // namespace

QSize FormPeer::windowSize(Zoom zoom) const
{
    const int width = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
    const int height = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
    QSize size(zoom.toPixels(width), zoom.toPixels(height));
    if (!form_.menu())
        return size;
    // The menu bar's height follows its font's, at the zoom asked for. Once
    // it has its items it is measured at the zoom shown; before, a line and
    // about what the style puts round it. The fit with the real bar
    // corrects a miss.
    const int text = form_.menu()->font().height;
    const int then = lineHeightGuess(zoom.fontHeight(text));
    QMenuBar* bar = window()->menuWidget() ? window()->menuBar() : nullptr;
    if (bar && !bar->actions().isEmpty()) {
        const int now = lineHeightGuess(zoom_.fontHeight(text));
        size.rheight() += bar->sizeHint().height() - now + then;
    } else {
        constexpr int kMenuBarChrome = 5;
        size.rheight() += then + kMenuBarChrome;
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
