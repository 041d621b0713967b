/*
 * Runs the form as a browser page and answers the desktop's requests for dialogs, boxes and files
 * through the bridge. The page exists only while the event loop runs. Dialogs and boxes can open
 * in the middle of an event, so they flush the page first.
 */
#include "ui/web/web_desktop.h"

#include "runtime/file_save_messages.h"
#include "runtime/input_file.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/web/bridge.h"
#include "ui/web/page.h"
#include "ui/web/style.h"

namespace ui::web {

namespace {

// "Textdateien|*.txt" gives ".txt", what a picker is to offer.
std::string acceptOf(const std::string& filter)
{
    // The last pattern counts: "Text|*.txt;*.csv" gives ".csv". Adding one skips the star and
    // keeps the dot.
    const std::size_t star = filter.rfind("*.");
    return star == std::string::npos ? std::string() : filter.substr(star + 1);
}

} // namespace

// Defined here, where Page is complete, because the unique_ptr member needs that to delete it.
WebDesktop::WebDesktop() = default;
WebDesktop::~WebDesktop() = default;

void WebDesktop::runEventLoop(ui::Form& mainForm)
{
    // A form already closed gets no page and no closing text.
    if (mainForm.isClosed())
        return;
    bridge::ready();
    page_ = std::make_unique<Page>(mainForm);
    // The page's own loop: each event runs to its end, as on a desktop.
    while (!quit_)
        page_->handle(bridge::nextEvent());
    // The page refers to the form, so it goes before the closing text is shown.
    page_.reset();
    const ui::DesktopTexts& texts = ui::Application::instance().texts();
    bridge::showClosed(texts.closedText, texts.startAgain);
}

ui::FileDialogOutcome WebDesktop::showFileDialog(const ui::FileDialogRequest& request)
{
    // Shows what the running command has changed so far; outside the loop there is no page to
    // flush.
    if (page_)
        page_->flush();
    const std::string accept = acceptOf(request.filter);
    const ui::DesktopTexts& texts = ui::Application::instance().texts();
    std::optional<std::string> chosen = request.open
        ? bridge::pickFileToOpen(accept)
        : bridge::pickFileToSave(request.title, request.offeredName, texts.fileNameLabel, texts.ok,
            texts.cancel, accept);
    ui::FileDialogOutcome outcome;
    // A cancelled picker and an empty name both leave before accepted is set.
    if (!chosen || chosen->empty())
        return outcome;
    // The page's name field completes a name as a desktop's dialog does.
    outcome.chosen = ui::dialogCompletion(*chosen, request.defaultExt);
    outcome.accepted = true;
    return outcome;
}

std::size_t WebDesktop::showBox(const ui::BoxDescription& box)
{
    if (page_)
        page_->flush();
    std::vector<std::string> buttons;
    for (const ui::BoxButton& b : box.buttons)
        buttons.push_back(markedCaption(b.caption));
    return bridge::box(box.title, box.text, box.icon == ui::BoxIcon::Question, buttons,
        box.defaultButton, box.cancelButton);
}

bool WebDesktop::exists(const std::string& name)
{
    return bridge::fileKnown(name);
}

std::string WebDesktop::read(const std::string& name, std::size_t maxBytes)
{
    std::optional<std::string> bytes = bridge::readFile(name, maxBytes);
    // An empty file still has a value; only a failed read lands here. cannotOpen must not return,
    // since bytes is dereferenced next.
    if (!bytes)
        runtime::cannotOpen(name);
    return std::move(*bytes);
}

void WebDesktop::write(const std::string& name, const std::string& bytes)
{
    if (!bridge::writeFile(name, bytes))
        runtime::saving::cannotCreate(name);
}

} // namespace ui::web
