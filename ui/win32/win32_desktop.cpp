#include "ui/win32/win32_desktop.h"

#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/win32/message_box.h"
#include "ui/win32/realise.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <commctrl.h>
#include <commdlg.h>
#include <vector>

namespace ui::win32 {

namespace {

// The folder the program lies in, with its last backslash.
std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// "Textdateien|*.txt" becomes "Textdateien\0*.txt\0\0".
std::wstring toFilter(const std::string& filter)
{
    std::wstring out = toWide(filter);
    for (wchar_t& c : out)
        if (c == L'|')
            c = L'\0';
    out.push_back(L'\0');
    out.push_back(L'\0');
    return out;
}

// The folder of an absolute path, without its last backslash; empty for a
// bare or relative name.
std::wstring folderOf(const std::wstring& path)
{
    const bool drive = path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool share = path.size() > 1 && (path[0] == L'\\' || path[0] == L'/')
        && (path[1] == L'\\' || path[1] == L'/');
    if (!drive && !share)
        return {};
    const std::size_t slash = path.find_last_of(L"\\/");
    return path.substr(0, slash == 2 ? 3 : slash);
}

// The common dialogs' library, loaded with the first file dialog: with what
// it draws in, it would take a noticeable part of every start under Wine.
using FileDialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEW);

FileDialogFunction fileDialogFunction(bool open)
{
    static const HMODULE library
        = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library)
        return nullptr;
    return reinterpret_cast<FileDialogFunction>(reinterpret_cast<void*>(
        GetProcAddress(library, open ? "GetOpenFileNameW" : "GetSaveFileNameW")));
}

std::wstring workingFolder()
{
    std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
    path.resize(GetCurrentDirectoryW(DWORD(path.size()), path.data()));
    return path;
}

} // namespace

Win32Desktop::Win32Desktop(const Identity& identity)
    : identity_(identity)
{
    INITCOMMONCONTROLSEX controls { sizeof controls,
        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_BAR_CLASSES };
    InitCommonControlsEx(&controls);
    if (!identity_.fontFolder.empty())
        loadPrivateFonts(programFolder() + identity_.fontFolder);
}

Win32Desktop::~Win32Desktop() = default;

HWND Win32Desktop::owner() const
{
    if (ui::Form* form = ui::Application::instance().mainForm())
        if (HWND w = windowOf(*form); w && IsWindowVisible(w))
            return w;
    return GetActiveWindow();
}

bool Win32Desktop::runFileDialog(ui::FileDialog& dialog)
{
    showChangesNow();
    const bool open = dialog.mode() == ui::FileDialog::Mode::Open;
    // In the folder asked for, else in that of the name it offers again,
    // else in the one last used in this run, else in the working folder;
    // never in one the system remembers from earlier runs.
    const std::wstring offered = toWide(dialog.fileName());
    std::wstring folder = toWide(dialog.initialDir());
    if (folder.empty())
        folder = folderOf(offered);
    if (folder.empty())
        folder = !lastFolder_.empty() ? lastFolder_ : workingFolder();
    // A full name would take the dialog to its own folder instead.
    std::wstring buffer = offered;
    if (!folderOf(offered).empty())
        buffer = offered.substr(offered.find_last_of(L"\\/") + 1);
    buffer.resize(std::max<std::size_t>(buffer.size() + 1, 32768), L'\0');
    const std::wstring filter = toFilter(dialog.filter());
    // A typed name without an extension gets it inside the dialog, as on
    // Linux, so "spiel" opens "spiel.txt" even where "spiel" exists.
    const std::wstring extension = toWide(dialog.defaultExt());
    OPENFILENAMEW box {};
    box.lStructSize = sizeof box;
    box.hwndOwner = owner();
    box.lpstrFilter = filter.c_str();
    box.nFilterIndex = 1;
    box.lpstrFile = buffer.data();
    box.nMaxFile = DWORD(buffer.size());
    box.lpstrInitialDir = folder.c_str();
    box.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    box.lpstrTitle = open ? L"Öffnen" : L"Speichern unter";
    // The name of a file that does not exist passes, and so does one that
    // does: opening reports the error, and the save commands ask before
    // they overwrite. The extension is completed as everywhere else.
    // The game keeps no settings: no entry among the desktop's recent files.
    box.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR
        | OFN_DONTADDTORECENT;
    const FileDialogFunction run = fileDialogFunction(open);
    if (!run || !run(&box))
        return false;
    const std::string name = toUtf8(buffer.c_str());
    if (name.empty())
        return false;
    dialog.setFileName(name);
    if (std::wstring chosenFolder = folderOf(buffer.c_str()); !chosenFolder.empty())
        lastFolder_ = std::move(chosenFolder);
    return true;
}

bool Win32Desktop::confirm(const std::string& text)
{
    showChangesNow();
    // Yes is the default (Return), No the cancel (Escape, the close box).
    return showBox(owner(), L"Bestätigung", toWide(text), IDI_QUESTION,
               { { IDYES, L"&Ja" }, { IDNO, L"&Nein" } }, IDNO)
        == IDYES;
}

void Win32Desktop::showError(const std::string& text)
{
    showChangesNow();
    showBox(owner(), L"Fehler", toWide(text), IDI_ERROR, { { IDOK, L"OK" } }, IDOK);
}

void Win32Desktop::runEventLoop(ui::Form& mainForm)
{
    if (mainForm.isClosed())
        return;
    realise(mainForm, identity_.icon);
    showRealised(mainForm);
    MSG msg;
    while (!quit_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (preTranslate(msg))
            continue;
        TranslateMessage(&msg);
        dispatch(msg);
    }
}

void Win32Desktop::quit()
{
    // Ends the message loop and any dialog's loop inside it.
    quit_ = true;
    PostQuitMessage(0);
}

} // namespace ui::win32
