#include "app/desktop_texts.h"

#include "ui/application.h"

// The benchmarks' windows and dialogs speak the game's texts, as the
// program's do; set before any benchmark runs.
namespace {

const bool textsSet = [] {
    ui::Application::instance().setTexts(germanDesktopTexts());
    return true;
}();

} // namespace
