/*
 * Works out, on strings alone, where a file dialog opens, which folder is remembered after it and
 * which name it hands back. Names go through absoluteName before they are split into folder and
 * last component, so a bare name still yields a folder. No state is kept between calls: the folder
 * remembered from the last dialog has to be passed in again. The disk is asked only through the
 * callback given to chosenFileName.
 */
#include "ui/file_dialog_rules.h"

#include "ui/default_extension.h"

namespace ui {
namespace {

bool isSeparator(char c, PathStyle style)
{
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

std::size_t lastSeparator(const std::string& path, PathStyle style)
{
    // The colon separates too on Windows, so the last component of "D:spiel" is "spiel".
    return style == PathStyle::Windows ? path.find_last_of("/\\:") : path.rfind('/');
}

bool hasDrive(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool isAbsolute(const std::string& path, PathStyle style)
{
    if (style == PathStyle::Posix)
        return !path.empty() && path[0] == '/';
    // "C:\..." and "\\server\share\...".
    return (hasDrive(path) && path.size() > 2 && isSeparator(path[2], style))
        || (path.size() > 1 && isSeparator(path[0], style) && isSeparator(path[1], style));
}

std::string joined(const std::string& folder, const std::string& name, PathStyle style)
{
    if (folder.empty())
        return name;
    // A root already ends in its separator: "C:\" and "a" give "C:\a", without doubling it.
    if (isSeparator(folder.back(), style))
        return folder + name;
    return folder + (style == PathStyle::Windows ? '\\' : '/') + name;
}

} // namespace

std::string absoluteName(const std::string& name, const std::string& workingFolder, PathStyle style)
{
    // An empty name stays empty instead of turning into the working folder; fileDialogStart tells
    // by this that no file was named.
    if (name.empty() || isAbsolute(name, style))
        return name;
    if (style == PathStyle::Windows) {
        // "D:spiel" and "\spiel": the drive's root stands in for a working
        // folder the program cannot see.
        if (hasDrive(name))
            return name.substr(0, 2) + '\\' + name.substr(2);
        if (isSeparator(name[0], style) && hasDrive(workingFolder))
            return workingFolder.substr(0, 2) + name;
    }
    return joined(workingFolder, name, style);
}

std::string folderOfPath(const std::string& path, PathStyle style)
{
    const std::size_t slash = lastSeparator(path, style);
    if (slash == std::string::npos)
        return {};
    // The root keeps its separator: "/" and "C:\", not "" and "C:".
    if (slash == 0 || (style == PathStyle::Windows && slash == 2 && hasDrive(path)))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::string lastComponent(const std::string& path, PathStyle style)
{
    const std::size_t slash = lastSeparator(path, style);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileDialogStart fileDialogStart(const std::string& initialDir, const std::string& fileName,
    const std::string& lastFolder, const std::string& workingFolder, PathStyle style)
{
    FileDialogStart start;
    const std::string file = absoluteName(fileName, workingFolder, style);
    start.offeredName = lastComponent(file, style);
    if (!initialDir.empty())
        start.folder = absoluteName(initialDir, workingFolder, style);
    else if (!file.empty())
        start.folder = folderOfPath(file, style);
    // Also reached when a relative file name met an empty working folder, which leaves it without
    // any folder part.
    if (start.folder.empty())
        start.folder = !lastFolder.empty() ? lastFolder : workingFolder;
    return start;
}

std::string folderAfterDialog(bool accepted, const std::string& chosen, const std::string& leftIn,
    const std::string& openedIn, const std::string& workingFolder, PathStyle style)
{
    // An accepted name that yields no folder falls through to the cancelled case, so the
    // remembered folder is not wiped.
    if (accepted && !chosen.empty()) {
        const std::string folder = folderOfPath(absoluteName(chosen, workingFolder, style), style);
        if (!folder.empty())
            return folder;
    }
    return !leftIn.empty() ? leftIn : openedIn;
}

std::string dialogCompletion(
    const std::string& name, const std::string& defaultExt, PathStyle style)
{
    const std::string base = lastComponent(name, style);
    // Only the last component is searched, so a dot in a folder's name does not count:
    // "v1.2/spiel" still gets the extension, while "spiel." keeps its name. A path ending in a
    // separator has no last component and stays unchanged.
    if (!defaultExt.empty() && !base.empty() && base.find('.') == std::string::npos)
        return name + "." + defaultExt;
    return name;
}

std::string chosenFileName(bool open, const std::string& chosen, const std::string& defaultExt,
    const std::function<bool(const std::string&)>& exists, PathStyle style)
{
    // Existence matters only when opening; a name to save under goes on to the completion even if
    // such a file exists.
    if (open && exists && exists(chosen))
        return chosen;
    return withDefaultExtension(chosen, defaultExt, style);
}

} // namespace ui
