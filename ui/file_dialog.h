#pragma once

#include "ui/component.h"

#include <string>

namespace ui {

// A modal file dialog. It remembers the name last chosen in it and offers it
// again the next time.
class FileDialog : public Component {
public:
    enum class Mode { Open, Save };

    explicit FileDialog(Mode mode)
        : mode_(mode)
    {
    }

    Mode mode() const { return mode_; }
    // "Description|*.pattern"
    const std::string& filter() const { return filter_; }
    void setFilter(std::string f) { filter_ = std::move(f); }
    // Completes a name typed without a real extension (see
    // withDefaultExtension); without the dot.
    const std::string& defaultExt() const { return defaultExt_; }
    void setDefaultExt(std::string e) { defaultExt_ = std::move(e); }
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string f) { fileName_ = std::move(f); }
    // The folder it opens in; when empty, that of its file name, else the
    // one the desktop's last dialog of this run was left in, at first the
    // working folder (ui::fileDialogStart).
    const std::string& initialDir() const { return initialDir_; }
    void setInitialDir(std::string d) { initialDir_ = std::move(d); }

    // True with fileName() set to the chosen full path (on a desktop without
    // paths, the name its files are kept under), completed with the default
    // extension (ui::chosenFileName); false when cancelled.
    bool execute();

private:
    Mode mode_;
    std::string filter_;
    std::string defaultExt_;
    std::string fileName_;
    std::string initialDir_;
};

class OpenDialog : public FileDialog {
public:
    OpenDialog()
        : FileDialog(Mode::Open)
    {
    }
};

class SaveDialog : public FileDialog {
public:
    SaveDialog()
        : FileDialog(Mode::Save)
    {
    }
};

// The standard question box (ui::questionBox) with the application's texts;
// true only for Yes.
bool confirm(const std::string& text);

} // namespace ui
