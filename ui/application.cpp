/*
 * Holds the process-wide application object and sends event-loop, quit and error-box calls to the
 * current desktop, the one set or else the headless fallback. An exception caught while a handler
 * runs goes through showException, which closes its text with a full stop.
 */
#include "ui/application.h"

#include "ui/form.h"
#include "ui/headless_desktop.h"

namespace ui {

Application::Application()
    : headless_(std::make_unique<HeadlessDesktop>())
{
}

Application& Application::instance()
{
    static Application app;
    return app;
}

void Application::setDesktop(Desktop* desktop)
{
    desktop_ = desktop;
}

Desktop& Application::desktop()
{
    return desktop_ ? *desktop_ : *headless_;
}

void Application::run()
{
    // A terminate() that came before run() keeps the loop from starting at all.
    if (mainForm_ && !terminated_)
        desktop().runEventLoop(*mainForm_);
}

void Application::terminate()
{
    terminated_ = true;
    desktop().quit();
}

void Application::resetForTesting()
{
    mainForm_ = nullptr;
    terminated_ = false;
}

void Application::guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        showException(e);
    }
}

void Application::showException(const std::exception& e)
{
    desktop().showError(withFullStop(e.what()));
}

std::string withFullStop(const std::string& message)
{
    if (!message.empty() && message.back() == '.')
        return message;
    return message + ".";
}

} // namespace ui
