#pragma once

#include "ui/desktop.h"

#include <memory>

namespace ui::web {

class Page;

// The desktop of a browser page: the window is the page, its boxes are
// modal dialogs of the page, and its files are those the user picks or
// drops, kept as bytes under their names (no paths).
class WebDesktop : public ui::Desktop, private ui::FileBytes {
public:
    WebDesktop();
    ~WebDesktop() override;

    void runEventLoop(ui::Form& mainForm) override;
    void quit() override { quit_ = true; }
    ui::FileBytes* fileBytes() override { return this; }

protected:
    ui::FileDialogOutcome showFileDialog(const ui::FileDialogRequest& request) override;
    std::size_t showBox(const ui::BoxDescription& box) override;

private:
    bool exists(const std::string& name) override;
    std::string read(const std::string& name, std::size_t maxBytes) override;
    void write(const std::string& name, const std::string& bytes) override;

    std::unique_ptr<Page> page_;
    bool quit_ = false;
};

} // namespace ui::web
