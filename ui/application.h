#pragma once

#include "ui/color.h"
#include "ui/desktop.h"
#include "ui/desktop_texts.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Form;

// The one application object: main window, event loop and the standard
// error handling that every event handler runs under.
class Application {
public:
    static Application& instance();

    // Without a desktop of its own the application runs headless.
    void setDesktop(Desktop* desktop);
    Desktop& desktop();

    // The desktop's own texts, handed over by the program at start; kept
    // over resetForTesting.
    void setTexts(DesktopTexts texts) { texts_ = std::move(texts); }
    const DesktopTexts& texts() const { return texts_; }

    Form* mainForm() const { return mainForm_; }
    void setMainForm(Form* form) { mainForm_ = form; }

    // Colours the desktop's highlight must not be mistaken for; where it
    // equals one of them, a back end shows clHighlight as `instead`.
    void setHighlightUnlike(std::vector<Color> colors, Color instead)
    {
        highlightUnlike_ = std::move(colors);
        highlightInstead_ = instead;
    }
    const std::vector<Color>& highlightUnlike() const { return highlightUnlike_; }
    Color highlightInstead() const { return highlightInstead_; }

    // A desktop colour the application wants the same on every desktop, as
    // one that marks a state and must always look alike; `rgb` is a plain
    // colour. Unpinned ones follow the desktop.
    void pinSystemColor(SystemColor color, Color rgb) { pinned_[std::size_t(color)] = rgb; }
    std::optional<Color> pinnedSystemColor(SystemColor color) const
    {
        return pinned_[std::size_t(color)];
    }

    void run();
    void terminate();
    void resetForTesting();

    // Runs an event handler; an error escaping it is shown in an error box
    // with a full stop added, and the application goes on.
    void guard(const std::function<void()>& handler);
    void showException(const std::exception& e);

private:
    Application();
    Desktop* desktop_ = nullptr;
    std::unique_ptr<Desktop> headless_;
    Form* mainForm_ = nullptr;
    DesktopTexts texts_;
    bool terminated_ = false;
    std::vector<Color> highlightUnlike_;
    Color highlightInstead_;
    std::array<std::optional<Color>, kSystemColorCount> pinned_ {};
};

// The message as the error box shows it.
std::string withFullStop(const std::string& message);

} // namespace ui
