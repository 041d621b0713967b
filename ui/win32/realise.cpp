#include "ui/win32/realise.h"

#include "ui/form.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/peer_kinds.h"

#include <memory>

namespace ui::win32 {

namespace {

std::unique_ptr<WindowPeer> makePeer(ui::Control& control, FormPeer& form)
{
    switch (control.kind()) {
    case ControlKind::SpeedButton:
        return makeSpeedButtonPeer(control, form);
    case ControlKind::Button:
    case ControlKind::BitButton:
        return makeButtonPeer(control, form);
    case ControlKind::Panel:
        return makePanelPeer(control, form);
    case ControlKind::GroupBox:
        return makeGroupBoxPeer(control, form);
    case ControlKind::Edit:
        return makeEditPeer(control, form);
    case ControlKind::Memo:
        return makeMemoPeer(control, form);
    // A label outside a cell grid has a window, so that it stays one for
    // whoever looks at the window tree.
    case ControlKind::StaticText:
    case ControlKind::Label:
        return makeStaticPeer(control, form);
    case ControlKind::Form:
    case ControlKind::MainMenu:
    case ControlKind::MenuItem:
    case ControlKind::Shape:
    case ControlKind::Other:
        break;
    }
    return nullptr;
}

void realiseChildren(ui::Control& parent, HWND parentWindow, FormPeer& form)
{
    // A grid's cells and labels are painted by it: passed over at once, as
    // a grid may have thousands.
    const bool grid = parent.cellGrid() != nullptr;
    for (ui::Control* child : parent.children()) {
        if ((grid && child->isGraphic()) || child->kind() == ControlKind::MainMenu)
            continue;
        std::unique_ptr<WindowPeer> peer = makePeer(*child, form);
        if (!peer)
            continue;
        WindowPeer* raw = peer.get();
        raw->create(parentWindow);
        child->setPeer(std::move(peer));
        raw->syncAll();
        if (raw->holdsChildren())
            realiseChildren(*child, raw->hwnd(), form);
    }
}

FormPeer* formOf(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    WindowPeer* root = peerOf(GetAncestor(hwnd, GA_ROOT));
    return root ? formPeerOf(root->control()) : nullptr;
}

} // namespace

HWND realise(ui::Form& form, HICON icon)
{
    if (FormPeer* existing = formPeerOf(form))
        return existing->hwnd();
    auto peer = std::make_unique<FormPeer>(form, icon);
    FormPeer* raw = peer.get();
    raw->create(nullptr);
    form.setPeer(std::move(peer));
    // At the zoom that fits the monitor of its place, before any control is
    // made, so that each is made at its size.
    raw->chooseZoom();
    raw->syncAll();
    realiseChildren(form, raw->hwnd(), *raw);
    raw->finish();
    return raw->hwnd();
}

void showRealised(ui::Form& form)
{
    if (FormPeer* peer = formPeerOf(form))
        peer->show();
}

HWND windowOf(const ui::Control& control)
{
    WindowPeer* peer = windowPeerOf(control);
    return peer ? peer->hwnd() : nullptr;
}

void showChangesNow()
{
    if (gridInInput)
        showGridChanges(*gridInInput);
}

bool preTranslate(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    FormPeer* form = formOf(msg.hwnd);
    return form && form->preTranslate(msg);
}

void dispatch(const MSG& msg)
{
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    keyboardDepth += key;
    DispatchMessageW(&msg);
    keyboardDepth -= key;
}

} // namespace ui::win32
