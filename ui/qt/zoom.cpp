/*
 * Finds a control's zoom by climbing to its topmost parent and asking that one's peer, if a
 * FormPeer.
 */
#include "ui/qt/zoom.h"

#include "ui/control.h"
#include "ui/qt/form_peer.h"

namespace ui::qt {

Zoom zoomOf(const ui::Control& control)
{
    const ui::Control* root = &control;
    while (root->parent())
        root = root->parent();
    const auto* form = dynamic_cast<const FormPeer*>(root->peer());
    return form ? form->zoom() : Zoom();
}

} // namespace ui::qt
