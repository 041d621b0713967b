#include "ui/desktop.h"

#include "runtime/device_name.h"
#include "runtime/error.h"
#include "runtime/file_exists.h"
#include "ui/application.h"
#include "ui/desktop_texts.h"
#include "ui/file_dialog.h"
#include "ui/keyboard.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace ui {
namespace {

// In UTF-8 as every name of the layer; empty where the folder is gone.
std::string workingFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return {};
    const std::u8string name = folder.u8string();
    return std::string(name.begin(), name.end());
}

} // namespace

bool Desktop::runFileDialog(FileDialog& dialog)
{
    const bool open = dialog.mode() == FileDialog::Mode::Open;
    const std::string working = workingFolder();
    const FileDialogStart start
        = fileDialogStart(dialog.initialDir(), dialog.fileName(), lastFolder_, working);
    const DesktopTexts& texts = Application::instance().texts();
    const FileDialogOutcome outcome = showFileDialog({ .open = open,
        .title = open ? texts.openTitle : texts.saveTitle,
        .filter = dialog.filter(),
        .defaultExt = dialog.defaultExt(),
        .folder = start.folder,
        .offeredName = start.offeredName });
    if (outcome.failure == FileDialogOutcome::Failure::NameTooLong)
        throw runtime::FileError(texts.dialogNameTooLong);
    if (outcome.failure == FileDialogOutcome::Failure::DialogError)
        throw runtime::FileError(
            withArgument(texts.dialogFailed, std::to_string(outcome.errorCode)));
    const bool chosen = outcome.accepted && !outcome.chosen.empty();
    lastFolder_ = folderAfterDialog(chosen, outcome.chosen, outcome.leftIn, start.folder, working);
    if (!chosen)
        return false;
    // Before anything looks at the name: a device's name may seem to exist.
    if (hasDeviceNames())
        if (const std::string device = runtime::windowsDeviceName(outcome.chosen); !device.empty())
            runtime::refuseDeviceName(outcome.chosen, device);
    dialog.setFileName(chosenFileName(open, outcome.chosen, dialog.defaultExt(), fileExists));
    return true;
}

bool Desktop::confirm(const std::string& text)
{
    return showBox(questionBox(Application::instance().texts(), text)) == kYesButton;
}

void Desktop::showError(const std::string& text)
{
    showBox(errorBox(Application::instance().texts(), text));
}

void Desktop::showWarning(const std::string& text)
{
    showBox(warningBox(Application::instance().texts(), text));
}

namespace {

// A box of these buttons, whose default and cancel buttons are those the
// box keys' rule gives (ui/keyboard.h), so the two never tell apart.
BoxDescription boxOf(std::string title, const std::string& text, BoxIcon icon,
    std::initializer_list<std::pair<BoxAnswer, const std::string&>> buttons)
{
    BoxDescription box;
    box.title = std::move(title);
    box.text = text;
    box.icon = icon;
    std::vector<BoxAnswer> answers;
    for (const auto& [answer, caption] : buttons) {
        answers.push_back(answer);
        box.buttons.push_back({ caption });
    }
    const auto indexOf = [&](BoxAnswer answer) {
        return std::size_t(std::find(answers.begin(), answers.end(), answer) - answers.begin());
    };
    box.defaultButton = indexOf(boxDefault(answers));
    box.cancelButton = indexOf(boxCancel(answers));
    return box;
}

} // namespace

BoxDescription questionBox(const DesktopTexts& texts, const std::string& text)
{
    return boxOf(texts.questionTitle, text, BoxIcon::Question,
        { { BoxAnswer::Yes, texts.yes }, { BoxAnswer::No, texts.no } });
}

BoxDescription errorBox(const DesktopTexts& texts, const std::string& text)
{
    return boxOf(texts.errorTitle, text, BoxIcon::Error, { { BoxAnswer::Ok, texts.ok } });
}

BoxDescription warningBox(const DesktopTexts& texts, const std::string& text)
{
    BoxDescription box = errorBox(texts, text);
    box.title = texts.warningTitle;
    box.icon = BoxIcon::Warning;
    return box;
}

bool fileExists(const std::string& name)
{
    if (FileBytes* files = Application::instance().desktop().fileBytes())
        return files->exists(name);
    return runtime::fileExists(name);
}

std::string withArgument(std::string text, const std::string& value)
{
    for (std::size_t at = text.find("%1"); at != std::string::npos;
         at = text.find("%1", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

} // namespace ui
