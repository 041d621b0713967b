/*
 * Counts or records each dialog and question first, then takes one answer from the front of its
 * queue.
 */
#include "ui/headless_desktop.h"

#include "ui/file_dialog.h"

namespace ui {

bool HeadlessDesktop::runFileDialog(FileDialog& dialog)
{
    ++fileDialogsRun;
    // Runs before the queue is looked at, so it can still push the answer for this very dialog.
    if (afterFileDialog)
        afterFileDialog();
    if (fileAnswers.empty())
        return false;
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    // A cancelled dialog uses up its entry and keeps its file name.
    if (!answer)
        return false;
    dialog.setFileName(*answer);
    return true;
}

bool HeadlessDesktop::confirm(const std::string& text)
{
    questions.push_back(text);
    if (confirmAnswers.empty())
        return false;
    const bool yes = confirmAnswers.front();
    confirmAnswers.pop_front();
    return yes;
}

void HeadlessDesktop::showError(const std::string& text)
{
    errors.push_back(text);
}

} // namespace ui
