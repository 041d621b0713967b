#pragma once

#include "ui/desktop.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Files kept as bytes under their names, as a desktop without paths keeps
// the files its dialogs hand out.
class MemoryFiles : public FileBytes {
public:
    bool exists(const std::string& name) override { return files.count(name) > 0; }
    std::string read(const std::string& name, std::size_t maxBytes) override;
    void write(const std::string& name, const std::string& bytes) override { files[name] = bytes; }

    std::map<std::string, std::string> files;
};

// A desktop without a screen: dialogs and boxes answer from queues that a
// test fills, and everything shown is recorded. An empty queue cancels the
// dialog and answers the box's cancel button (No).
class HeadlessDesktop : public Desktop {
public:
    void runEventLoop(Form&) override { }
    void quit() override { ++quits; }
    // With bytesOnly, a desktop without paths: its files are memoryFiles.
    FileBytes* fileBytes() override { return bytesOnly ? &memoryFiles : nullptr; }
    bool hasDeviceNames() const override { return deviceNames; }

    // A chosen file name, or nullopt for a cancelled dialog.
    std::deque<std::optional<std::string>> fileAnswers;
    // The folder a dialog is left in; none says nothing, as Win32's can't.
    std::deque<std::optional<std::string>> folderAnswers;
    std::deque<bool> confirmAnswers;
    // Runs as a file dialog closes, for what the world does meanwhile.
    std::function<void()> afterFileDialog;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
    // Every dialog and box as the layer asked for it.
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<BoxDescription> boxes;
    int fileDialogsRun = 0;
    int quits = 0;

    bool bytesOnly = false;
    // Names such as "CON.txt" are Windows' devices: by default as the
    // system the tests run on has them.
    bool deviceNames = kNativePathStyle == PathStyle::Windows;
    MemoryFiles memoryFiles;

protected:
    FileDialogOutcome showFileDialog(const FileDialogRequest& request) override;
    std::size_t showBox(const BoxDescription& box) override;
};

} // namespace ui
