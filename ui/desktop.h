#pragma once

#include <string>

namespace ui {

class FileDialog;
class Form;

// What the layer needs of the desktop: modal dialogs, boxes and the event
// loop. The Qt back end provides the real one; tests use the headless one.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool runFileDialog(FileDialog& dialog) = 0;
    virtual bool confirm(const std::string& text) = 0;
    virtual void showError(const std::string& text) = 0;
    virtual void runEventLoop(Form& mainForm) = 0;
    virtual void quit() = 0;
};

} // namespace ui
