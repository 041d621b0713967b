#include "ui/win32/win32_desktop.h"

#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/win32/message_box.h"
#include "ui/win32/realise.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <algorithm>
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

ui::FileDialogOutcome Win32Desktop::showFileDialog(const ui::FileDialogRequest& request)
{
    showChangesNow();
    // Never in a folder the system remembers from earlier runs.
    const std::wstring folder = toWide(request.folder);
    std::wstring buffer = toWide(request.offeredName);
    buffer.resize(std::max<std::size_t>(buffer.size() + 1, 32768), L'\0');
    const std::wstring filter = toFilter(request.filter);
    const std::wstring title = toWide(request.title);
    OPENFILENAMEW box {};
    box.lStructSize = sizeof box;
    box.hwndOwner = owner();
    box.lpstrFilter = filter.c_str();
    box.nFilterIndex = 1;
    box.lpstrFile = buffer.data();
    box.nMaxFile = DWORD(buffer.size());
    box.lpstrInitialDir = folder.c_str();
    box.lpstrTitle = title.c_str();
    // The name of a file that does not exist passes, and so does one that
    // does: opening reports the error, and the save commands ask before
    // they overwrite. The extension is completed by the layer's rule, not
    // by lpstrDefExt, whose idea of an extension differs (a space ends it).
    // The program keeps no settings: no entry among the desktop's recent files.
    box.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR
        | OFN_DONTADDTORECENT;
    ui::FileDialogOutcome outcome;
    const FileDialogFunction run = fileDialogFunction(request.open);
    // The folder a cancelled dialog was left in is not told; the layer then
    // takes the one it opened in.
    if (!run || !run(&box))
        return outcome;
    outcome.chosen = ui::dialogCompletion(toUtf8(buffer.c_str()), request.defaultExt);
    outcome.accepted = !outcome.chosen.empty();
    return outcome;
}

std::size_t Win32Desktop::showBox(const ui::BoxDescription& description)
{
    showChangesNow();
    return ui::win32::showBox(owner(), description);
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
