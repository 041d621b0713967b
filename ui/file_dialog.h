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

    // True with fileName() set to the chosen full path, completed with the
    // default extension; false when cancelled.
    bool execute();

private:
    Mode mode_;
    std::string filter_;
    std::string defaultExt_;
    std::string fileName_;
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

// The standard question box, "Bestätigung" with "&Ja" and "&Nein"; true only
// for Yes.
bool confirm(const std::string& text);

} // namespace ui
