#pragma once

#include "ui/desktop.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// A desktop without a screen: dialogs and boxes answer from queues that a
// test fills, and everything shown is recorded. An empty queue cancels the
// dialog and answers No.
class HeadlessDesktop : public Desktop {
public:
    bool runFileDialog(FileDialog& dialog) override;
    bool confirm(const std::string& text) override;
    void showError(const std::string& text) override;
    void runEventLoop(Form&) override { }
    void quit() override { ++quits; }

    // A chosen file name, or nullopt for a cancelled dialog.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<bool> confirmAnswers;
    // Runs as a file dialog closes, for what the world does meanwhile.
    std::function<void()> afterFileDialog;

    std::vector<std::string> errors;
    std::vector<std::string> questions;
    int fileDialogsRun = 0;
    int quits = 0;
};

} // namespace ui
