#pragma once

#include "ui/desktop.h"

#include <string>
#include <windows.h>

namespace ui::win32 {

// The real desktop on Windows: the message loop, the common file dialogs,
// and boxes of our own in the application's language whatever the system's,
// each showing what the component layer decided.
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

    void runEventLoop(ui::Form& mainForm) override;
    void quit() override;

protected:
    ui::FileDialogOutcome showFileDialog(const ui::FileDialogRequest& request) override;
    std::size_t showBox(const ui::BoxDescription& box) override;

private:
    HWND owner() const;

    Identity identity_;
    bool quit_ = false;
};

} // namespace ui::win32
