/*
 * Shows a static text control through a CaptionLabel, with its caption as plain text aligned to
 * the top left, and adapts the base peer's syncing of bounds, caption and colours to that label.
 */
#include "ui/qt/style.h"
#include "ui/qt/widget_peer.h"
#include "ui/qt/widgets.h"
#include "ui/qt/zoom.h"
#include "ui/static_text.h"

#include <memory>

namespace ui::qt {

namespace {

class StaticTextPeer : public WidgetPeer {
public:
    StaticTextPeer(ui::StaticText& text, QWidget* parent)
        : WidgetPeer(text, new CaptionLabel(parent))
    {
        label()->setTextFormat(Qt::PlainText);
        label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    CaptionLabel* label() const { return static_cast<CaptionLabel*>(widget_.data()); }
    void syncBounds() override
    {
        // The widget is larger than the control on every side, so that overhanging ink is not
        // clipped: 80 by 16 pixels become 84 by 20.
        const int m = kLabelOverhang;
        widget_->setGeometry(toPixels(zoomOf(control_), control_.bounds()).adjusted(-m, -m, m, m));
    }
    void syncCaption() override
    {
        label()->setText(withoutMnemonic(toQString(control_.caption())));
    }
    void syncColors() override
    {
        // Starts from an empty palette, so a role left unset here is inherited from the parent
        // widget.
        QPalette p;
        setRole(p, QPalette::WindowText, control_.font().color, ui::clWindowText);
        // On the container's own face it stays see-through.
        const bool ownFace = control_.color() != ui::clBtnFace;
        if (ownFace)
            setRole(p, QPalette::Window, control_.color(), std::nullopt);
        label()->setOwnFace(ownFace);
        label()->setPalette(p);
    }
};

} // namespace

std::unique_ptr<WidgetPeer> makeStaticTextPeer(ui::Control& control, QWidget* parent)
{
    return std::make_unique<StaticTextPeer>(static_cast<ui::StaticText&>(control), parent);
}

} // namespace ui::qt
