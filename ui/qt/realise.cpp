#include "ui/qt/realise.h"

#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/menu_peer.h"
#include "ui/qt/peer_kinds.h"

#include <QAction>
#include <memory>
#include <vector>

namespace ui::qt {

namespace {

void realiseChildren(ui::Control& parent, QWidget* parentWidget)
{
    for (ui::Control* child : parent.children()) {
        if (child->isGraphic())
            continue;
        std::unique_ptr<WidgetPeer> peer = makeWidgetPeer(*child, parentWidget);
        if (!peer)
            continue;
        // Ownership moves to the control on the next line; this pointer stays valid as long as the
        // control keeps the peer.
        WidgetPeer* raw = peer.get();
        child->setPeer(std::move(peer));
        raw->syncAll();
        if (QWidget* client = raw->clientWidget())
            realiseChildren(*child, client);
    }
}

// Qt's focus chain mirrors ui's cycle, which Tab then follows; Qt itself
// passes over the stops that input cannot reach at the moment.
void applyTabOrder(ui::Form& form)
{
    std::vector<QWidget*> chain;
    for (ui::Control* c : ui::tabPlaces(form))
        if (WidgetPeer* peer = widgetPeerOf(*c))
            chain.push_back(peer->widget());
    // Whatever has no place takes no focus either.
    std::vector<const ui::Control*> all { &form };
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const ui::Control* c : all[i]->children()) {
            if (c->isGraphic())
                continue;
            all.push_back(c);
            if (WidgetPeer* peer = widgetPeerOf(*c); peer && !ui::hasTabPlace(*c))
                peer->widget()->setFocusPolicy(Qt::NoFocus);
        }
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (ui::Control* first = ui::nextStop(form, nullptr, 1))
        widgetPeerOf(*first)->widget()->setFocus();
}

} // namespace

QWidget* realise(ui::Form& form)
{
    if (FormPeer* existing = formPeerOf(form))
        return existing->widget();
    watchLatestInput();
    auto peer = std::make_unique<FormPeer>(form);
    FormPeer* raw = peer.get();
    form.setPeer(std::move(peer));
    // The window's font first, so that its widgets are made in it rather
    // than laid out in the desktop's font and then all over again.
    raw->syncAll();
    realiseChildren(form, raw->clientWidget());
    if (ui::MainMenu* menu = form.menu())
        realiseMenu(*menu, *raw->window()->menuBar());
    raw->fitWindow();
    applyTabOrder(form);
    return raw->widget();
}

QWidget* widgetOf(const ui::Control& control)
{
    WidgetPeer* peer = widgetPeerOf(control);
    return peer ? peer->widget() : nullptr;
}

} // namespace ui::qt
