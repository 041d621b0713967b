/*
 * Builds the widget tree of a form from the top down, then links its tab order. Each control owns
 * its peer, and a child's widget is made inside the client widget of its parent's peer. The menu
 * follows the controls, and the window is fitted once both exist. The focus chain comes last
 * because it is gathered from finished peers.
 */
#include "ui/qt/realise.h"

#include "ui/form.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/menu_peer.h"
#include "ui/qt/peer_kinds.h"

#include <QAction>
#include <algorithm>
#include <climits>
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

// Children in their tab order, those without a place last, as made.
std::vector<ui::Control*> inTabOrder(const ui::Control& parent)
{
    std::vector<ui::Control*> kids;
    for (ui::Control* c : parent.children())
        if (!c->isGraphic() && widgetPeerOf(*c))
            kids.push_back(c);
    std::stable_sort(kids.begin(), kids.end(), [](const ui::Control* a, const ui::Control* b) {
        // Negative orders sort as INT_MAX: 2, -1, 0, -1 becomes 0, 2, -1, -1, and the stable sort
        // keeps equal ones as made.
        auto key = [](const ui::Control* c) { return c->tabOrder() < 0 ? INT_MAX : c->tabOrder(); };
        return key(a) < key(b);
    });
    return kids;
}

void collectFocusChain(const ui::Control& parent, std::vector<QWidget*>& chain)
{
    for (ui::Control* c : inTabOrder(parent)) {
        WidgetPeer* peer = widgetPeerOf(*c);
        QWidget* w = peer->widget();
        // A container's contents take its place in the chain as one run, even when its own order
        // is negative.
        if (peer->clientWidget()) {
            // A cell grid is a stop of its own, before anything inside.
            if (c->cellGrid() && c->tabOrder() >= 0)
                chain.push_back(w);
            collectFocusChain(*c, chain);
        } else if (c->tabOrder() < 0) {
            w->setFocusPolicy(Qt::NoFocus);
        } else if (w->focusPolicy() != Qt::NoFocus) {
            chain.push_back(w);
        }
    }
}

void applyTabOrder(ui::Form& form)
{
    std::vector<QWidget*> chain;
    collectFocusChain(form, chain);
    // Each call links one neighbouring pair, so going front to back keeps the earlier links
    // intact.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (!chain.empty())
        chain.front()->setFocus();
}

} // namespace

QWidget* realise(ui::Form& form)
{
    // A second call returns the same window and leaves its peers and focus alone.
    if (auto* existing = dynamic_cast<FormPeer*>(form.peer()))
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
