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
#include <dlgs.h>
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

HMODULE dialogLibrary()
{
    static const HMODULE library
        = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library;
}

FileDialogFunction fileDialogFunction(bool open)
{
    if (!dialogLibrary())
        return nullptr;
    return reinterpret_cast<FileDialogFunction>(reinterpret_cast<void*>(
        GetProcAddress(dialogLibrary(), open ? "GetOpenFileNameW" : "GetSaveFileNameW")));
}

// From the same library, so that it is not loaded at start.
DWORD dialogError()
{
    using Function = DWORD(WINAPI*)();
    const auto get = reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(dialogLibrary(), "CommDlgExtendedError")));
    return get ? get() : 0;
}

// Wine's dialog copies the name typed into a buffer of MAX_PATH characters
// when OK is pressed, and a longer name takes the program down with it. So
// OK is looked at first: a name that makes a path of MAX_PATH or more ends
// the dialog with that path, which is then taken as chosen. A dialog without
// the classic name field (the system's newer one) is left alone.
struct LongNameWatch {
    HHOOK hook = nullptr;
    HWND dialog = nullptr;
    std::wstring chosen;
};
LongNameWatch* watch = nullptr;
WNDPROC watchedOriginal = nullptr; // for the dialog's last messages

std::wstring windowText(HWND w)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(w, text.data(), int(text.size()))));
    return text;
}

// The path the name typed means: as it is when absolute, else in the
// dialog's folder.
std::wstring typedPath(HWND dialog)
{
    HWND field = GetDlgItem(dialog, cmb13);
    if (!field)
        field = GetDlgItem(dialog, edt1);
    if (!field)
        return {};
    std::wstring name = windowText(field);
    while (!name.empty() && name.front() == L' ')
        name.erase(name.begin());
    if (name.empty() || name.find_first_of(L"*?\"") != std::wstring::npos)
        return {};
    const bool absolute
        = (name.size() >= 3 && name[1] == L':' && (name[2] == L'\\' || name[2] == L'/'))
        || name.rfind(L"\\\\", 0) == 0;
    if (absolute)
        return name;
    std::wstring folder(32768, L'\0');
    const LRESULT n
        = SendMessageW(dialog, CDM_GETFOLDERPATH, WPARAM(folder.size()), LPARAM(folder.data()));
    if (n <= 1)
        return {};
    folder.resize(std::wcslen(folder.c_str()));
    if (folder.back() != L'\\')
        folder += L'\\';
    return folder + name;
}

// Wine's dialog takes neither a folder nor a folder with the name offered of
// MAX_PATH characters or more, and fails as it opens. It then opens in the
// nearest folder above that it takes, offering the name where it fits; the
// long path can still be typed.
void fitForDialog(std::wstring& folder, std::wstring& offered)
{
    while (!folder.empty() && folder.size() + 1 + offered.size() >= MAX_PATH) {
        const std::size_t slash = folder.find_last_of(L"\\/");
        if (folder.size() < MAX_PATH && !offered.empty())
            offered.clear();
        else if (slash == std::wstring::npos || slash < 3)
            folder.clear();
        else
            folder.resize(slash);
    }
    if (offered.size() + 1 >= MAX_PATH)
        offered.clear();
}

LRESULT CALLBACK watchedDialog(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    const WNDPROC original = watchedOriginal;
    if (watch && message == WM_COMMAND && LOWORD(wp) == IDOK) {
        std::wstring path = typedPath(w);
        if (path.size() >= MAX_PATH) {
            watch->chosen = std::move(path);
            EndDialog(w, FALSE);
            return 0;
        }
    }
    return CallWindowProcW(original, w, message, wp, lp);
}

LRESULT CALLBACK dialogCreated(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_ACTIVATE && watch && !watch->dialog) {
        const HWND w = HWND(wp);
        wchar_t className[16] = L"";
        GetClassNameW(w, className, 16);
        if (std::wstring_view(className) == L"#32770") {
            watch->dialog = w;
            watchedOriginal = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchedDialog)));
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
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
    std::wstring folder = toWide(request.folder);
    std::wstring offered = toWide(request.offeredName);
    fitForDialog(folder, offered);
    std::wstring buffer = offered;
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
    if (!run) {
        outcome.failure = ui::FileDialogOutcome::Failure::DialogError;
        outcome.errorCode = GetLastError();
        return outcome;
    }
    LongNameWatch longName;
    longName.hook = SetWindowsHookExW(WH_CBT, &dialogCreated, nullptr, GetCurrentThreadId());
    watch = &longName;
    const BOOL ran = run(&box);
    const DWORD error = ran ? 0 : dialogError();
    watch = nullptr;
    if (longName.hook)
        UnhookWindowsHookEx(longName.hook);
    if (!longName.chosen.empty()) {
        outcome.chosen = ui::dialogCompletion(toUtf8(longName.chosen), request.defaultExt);
        outcome.accepted = true;
        return outcome;
    }
    // The folder a cancelled dialog was left in is not told; the layer then
    // takes the one it opened in.
    if (!ran) {
        if (error == FNERR_BUFFERTOOSMALL)
            outcome.failure = ui::FileDialogOutcome::Failure::NameTooLong;
        else if (error != 0)
            outcome.failure = ui::FileDialogOutcome::Failure::DialogError;
        outcome.errorCode = error;
        return outcome;
    }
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
