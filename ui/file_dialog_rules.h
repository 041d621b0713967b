#pragma once

#include <functional>
#include <string>

namespace ui {

// How a desktop writes its paths: POSIX with "/" only, Windows with either
// slash and drive letters.
enum class PathStyle { Posix, Windows };
#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// Where a file dialog opens and the name it offers there.
struct FileDialogStart {
    std::string folder;
    std::string offeredName; // without its folder
};

// In the initial folder, else in that of the file name, else in the one the
// last dialog of this run was left in, at first the working folder. A
// relative name or folder means one in the working folder, as the file
// functions read it, so OK on the offered name picks the very file the name
// meant. The name is offered without its folder, in the folder chosen.
FileDialogStart fileDialogStart(const std::string& initialDir, const std::string& fileName,
    const std::string& lastFolder, const std::string& workingFolder,
    PathStyle style = kNativePathStyle);

// The folder the run remembers as the dialog closes: after OK that of the
// chosen file; after Cancel the one the dialog was left in, or where the
// desktop cannot tell, the one it opened in.
std::string folderAfterDialog(bool accepted, const std::string& chosen, const std::string& leftIn,
    const std::string& openedIn, const std::string& workingFolder,
    PathStyle style = kNativePathStyle);

// What a file dialog itself makes of the name typed or picked in it: one
// whose last component has no dot at all gets the default extension, even
// where a file of that very name exists ("spiel" means "spiel.txt"), as Qt's
// dialog does. A back end whose dialog completes otherwise applies this.
std::string dialogCompletion(
    const std::string& name, const std::string& defaultExt, PathStyle style = kNativePathStyle);

// The name a FileDialog hands back for the one its dialog gave: a name that
// opens as typed is kept, so a file saved without the extension still opens
// by its name; any other is completed by withDefaultExtension.
std::string chosenFileName(bool open, const std::string& chosen, const std::string& defaultExt,
    const std::function<bool(const std::string&)>& exists, PathStyle style = kNativePathStyle);

// The path a name means when read from the working folder: an absolute one
// as it is, a relative one (or on Windows one on a drive's own working
// folder or root) joined to it.
std::string absoluteName(
    const std::string& name, const std::string& workingFolder, PathStyle style = kNativePathStyle);
// The folder of an absolute path, with the root's own separator kept ("/",
// "C:\").
std::string folderOfPath(const std::string& path, PathStyle style = kNativePathStyle);
// The last component of a path.
std::string lastComponent(const std::string& path, PathStyle style = kNativePathStyle);

} // namespace ui
