/*
 * Shows a model's edit field as a QLineEdit, carrying its text, colours and read-only flag over to
 * the widget.
 */
#include "ui/edit.h"
#include "ui/qt/style.h"
#include "ui/qt/widget_peer.h"

#include <QLineEdit>
#include <memory>

namespace ui::qt {

namespace {

class EditPeer : public WidgetPeer {
public:
    EditPeer(ui::Edit& edit, QWidget* parent)
        : WidgetPeer(edit, new QLineEdit(parent))
        , edit_(edit)
    {
        line()->setReadOnly(edit.readOnly());
    }

protected:
    QLineEdit* line() const { return static_cast<QLineEdit*>(widget_.data()); }
    void syncCaption() override
    {
        line()->setText(toQString(edit_.text()));
        // Show the start of a long text, as the user reads it.
        line()->setCursorPosition(0);
    }
    void syncColors() override
    {
        // Starts from a fresh palette, so no colour of an earlier call lingers.
        QPalette p;
        setRole(p, QPalette::Text, control_.font().color, ui::clWindowText);
        setRole(p, QPalette::Base, control_.color(), std::nullopt);
        line()->setPalette(p);
    }

private:
    ui::Edit& edit_;
};

} // namespace

std::unique_ptr<WidgetPeer> makeEditPeer(ui::Control& control, QWidget* parent)
{
    // The cast is unchecked: the caller must pass a control that is a ui::Edit.
    return std::make_unique<EditPeer>(static_cast<ui::Edit&>(control), parent);
}

} // namespace ui::qt
