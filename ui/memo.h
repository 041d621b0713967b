#pragma once

#include "runtime/text_file.h"
#include "ui/control.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

// A multi-line text field holding a list of lines (UTF-8 in memory).
class Memo : public Control {
public:
    explicit Memo(Control* parent)
        : Control(parent)
    {
        setColor(Color::rgb(255, 255, 255));
    }
    ControlKind kind() const override { return ControlKind::Memo; }

    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t lineCount() const { return lines_.size(); }
    void clear();
    void add(std::string line);
    // Line i without its line end; an empty text past the end.
    const std::string& line(std::size_t i) const;

    // Writes every line followed by CR LF as Windows-1252 text, as the file's
    // whole content; a failed save leaves the old content as it was. On a
    // desktop without paths `path` is a name its files are kept under
    // (Desktop::fileBytes). Throws FileError "Datei %s kann nicht erstellt
    // werden". Says whether the file could be locked meanwhile.
    runtime::SaveReport saveToFile(const std::string& path) const;
    // Replaces the lines with the file's (CR LF, LF or CR end a line), read
    // within the limits (runtime/text_file.h): too many bytes leave the memo
    // empty. Throws FileError "Datei %s kann nicht geöffnet werden".
    void loadFromFile(const std::string& path, const runtime::TextFileLimits& limits);

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }

private:
    std::vector<std::string> lines_;
    bool readOnly_ = false;
};

} // namespace ui
