#pragma once

#include "ui/file_dialog_rules.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

class FileDialog;
class Form;

// A modal box as the component layer decides it; a back end only shows it.
enum class BoxIcon { Question, Error, Warning };

struct BoxButton {
    std::string caption; // with its "&" access key
};

struct BoxDescription {
    std::string title;
    std::string text; // shown as it is, never read as markup
    BoxIcon icon = BoxIcon::Error;
    std::vector<BoxButton> buttons;
    // Return presses the default button; Escape and the close box answer
    // the cancel button.
    std::size_t defaultButton = 0;
    std::size_t cancelButton = 0;
};

// A file dialog as the component layer decides it.
struct FileDialogRequest {
    bool open = true; // else a save dialog
    std::string title;
    std::string filter; // "Description|*.pattern"
    std::string defaultExt; // without the dot
    std::string folder; // where it opens
    std::string offeredName; // the name in its name field, without a folder
};

struct FileDialogOutcome {
    bool accepted = false;
    // The chosen name as the user gave it: a full path, or on a desktop
    // without paths the name its files are kept under (Desktop::fileBytes).
    std::string chosen;
    // The folder the dialog was left in, OK or Cancel; empty where the
    // desktop cannot tell.
    std::string leftIn;
    // Why the dialog could not run or hand back the name, where it failed
    // rather than being cancelled.
    enum class Failure { None, NameTooLong, DialogError };
    Failure failure = Failure::None;
    unsigned long errorCode = 0; // the desktop's own, for DialogError
};

// Where a desktop has no paths (a browser), the files its dialogs hand out:
// the dialog gives a name, and the file's bytes are read and written under
// that name. Desktops with paths have none, and the run-time library reads
// and writes the path itself.
class FileBytes {
public:
    virtual ~FileBytes() = default;
    virtual bool exists(const std::string& name) = 0;
    // At most maxBytes bytes from the start. Throws runtime::FileError
    // (runtime::cannotOpen) when the file cannot be read.
    virtual std::string read(const std::string& name, std::size_t maxBytes) = 0;
    // The file's whole new content; throws runtime::FileError when it cannot
    // be written, leaving the old content.
    virtual void write(const std::string& name, const std::string& bytes) = 0;
};

// What the layer needs of the desktop: modal dialogs, boxes, files and the
// event loop. The rules of the dialogs and boxes are here, once; a back end
// only shows what they decided (showFileDialog, showBox). The Qt and Win32
// back ends provide real ones; tests use the headless one.
class Desktop {
public:
    virtual ~Desktop() = default;

    // True with the dialog's fileName() set to the chosen name, completed by
    // chosenFileName; false when cancelled. It opens where fileDialogStart
    // says, and the run remembers where it was left. A name that names a
    // device, and a dialog that failed, throw runtime::FileError saying so,
    // leaving fileName() as it was.
    bool runFileDialog(FileDialog& dialog);
    // The question box; true only for Yes.
    bool confirm(const std::string& text);
    void showError(const std::string& text);
    // Something done, though not as safely as it should have been.
    void showWarning(const std::string& text);

    virtual void runEventLoop(Form& mainForm) = 0;
    virtual void quit() = 0;
    // Null on a desktop with paths.
    virtual FileBytes* fileBytes() { return nullptr; }
    // Whether a name may name a device rather than a file (Windows' "CON",
    // "COM1"), which a dialog then refuses before anything is read, written
    // or asked.
    virtual bool hasDeviceNames() const { return kNativePathStyle == PathStyle::Windows; }

    // The folder the next dialog opens in when nothing else says; empty
    // until a dialog of this run was left somewhere.
    const std::string& lastFolder() const { return lastFolder_; }

protected:
    virtual FileDialogOutcome showFileDialog(const FileDialogRequest& request) = 0;
    // The index of the button that answered; the cancel button's when the
    // box is closed another way.
    virtual std::size_t showBox(const BoxDescription& box) = 0;

private:
    std::string lastFolder_;
};

struct DesktopTexts;

// The question box: title, the two buttons Yes and No, Yes the default
// (Return) and No the cancel (Escape, the close box).
BoxDescription questionBox(const DesktopTexts& texts, const std::string& text);
constexpr std::size_t kYesButton = 0;
constexpr std::size_t kNoButton = 1;
// The error box with its one OK button.
BoxDescription errorBox(const DesktopTexts& texts, const std::string& text);
// The warning box, with the same one OK button.
BoxDescription warningBox(const DesktopTexts& texts, const std::string& text);

// Whether a file of that name exists, on the desktop's files where it has no
// paths.
bool fileExists(const std::string& name);

} // namespace ui
