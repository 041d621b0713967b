/*
 * Stands in for a screen by recording each dialog or box and answering it from queues. Each dialog
 * takes at most one entry from each of its queues, so they must be filled in the order the dialogs
 * appear.
 */
#include "ui/headless_desktop.h"

#include "runtime/input_file.h"

namespace ui {

std::string MemoryFiles::read(const std::string& name, std::size_t maxBytes)
{
    const auto file = files.find(name);
    if (file == files.end())
        runtime::cannotOpen(name);
    return file->second.substr(0, maxBytes);
}

FileDialogOutcome HeadlessDesktop::showFileDialog(const FileDialogRequest& request)
{
    ++fileDialogsRun;
    fileDialogs.push_back(request);
    // Runs before the answers are taken, so it can still queue one for this very dialog.
    if (afterFileDialog)
        afterFileDialog();
    FileDialogOutcome outcome;
    // Used up even when the dialog is then cancelled.
    if (!folderAnswers.empty()) {
        outcome.leftIn = folderAnswers.front().value_or("");
        folderAnswers.pop_front();
    }
    if (fileAnswers.empty())
        return outcome;
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (answer) {
        outcome.accepted = true;
        outcome.chosen = *answer;
    }
    return outcome;
}

std::size_t HeadlessDesktop::showBox(const BoxDescription& box)
{
    boxes.push_back(box);
    if (box.icon == BoxIcon::Error || box.icon == BoxIcon::Warning) {
        (box.icon == BoxIcon::Error ? errors : warnings).push_back(box.text);
        // Errors and warnings leave confirmAnswers untouched; only questions use it up.
        return box.defaultButton;
    }
    questions.push_back(box.text);
    if (confirmAnswers.empty())
        return box.cancelButton;
    const bool yes = confirmAnswers.front();
    confirmAnswers.pop_front();
    return yes ? kYesButton : box.cancelButton;
}

} // namespace ui
