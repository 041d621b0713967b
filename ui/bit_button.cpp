#include "ui/bit_button.h"

#include "ui/application.h"
#include "ui/form.h"

namespace ui {

void BitButton::setButtonKind(Kind k)
{
    kind_ = k;
    if (k == Kind::Close && caption().empty())
        setCaption(Application::instance().texts().closeCaption);
}

void BitButton::click()
{
    Clickable::click();
    if (kind_ != Kind::Close)
        return;
    Control* c = this;
    while (c->parent())
        c = c->parent();
    if (c->kind() == ControlKind::Form)
        static_cast<Form*>(c)->close();
}

} // namespace ui
