/*
 * Climbs from a control to its topmost ancestor and takes the zoom from that one's form peer.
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
    const FormPeer* form = formPeerOf(*root);
    return form ? form->zoom() : Zoom();
}

} // namespace ui::qt
