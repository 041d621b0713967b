/*
 * Destroys components in reverse order, runs the creation handler under the application's guard,
 * and lets a close take effect once.
 */
#include "ui/form.h"

#include "ui/application.h"

namespace ui {

Form::~Form()
{
    while (!components_.empty())
        components_.pop_back();
}

void Form::created()
{
    if (onCreate)
        Application::instance().guard([&] { onCreate(this); });
}

void Form::close()
{
    if (closed_)
        return;
    // Set before notify, so that a nested close() returns at once.
    closed_ = true;
    notify(Property::Closed);
    Application& app = Application::instance();
    if (app.mainForm() == this)
        app.terminate();
}

} // namespace ui
