#pragma once

#include "ui/desktop.h"

#include <string>
#include <windows.h>

namespace ui::win32 {

// The real desktop on Windows: the message loop, the common file dialogs,
// and boxes in German whatever the system's language.
class Win32Desktop : public ui::Desktop {
public:
    // What the program brings: its window icon, and the folder beside the
    // program that holds fonts to use where the system lacks a face.
    struct Identity {
        HICON icon = nullptr;
        std::wstring fontFolder;
    };
    explicit Win32Desktop(const Identity& identity);
    ~Win32Desktop() override;

    bool runFileDialog(ui::FileDialog& dialog) override;
    bool confirm(const std::string& text) override;
    void showError(const std::string& text) override;
    void runEventLoop(ui::Form& mainForm) override;
    void quit() override;

private:
    HWND owner() const;

    Identity identity_;
    // The folder of the file last chosen in a dialog of this run.
    std::wstring lastFolder_;
    bool quit_ = false;
};

} // namespace ui::win32
