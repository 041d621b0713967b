#include "ui/win32/win32_desktop.h"

#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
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

using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

TaskDialogIndirectFn taskDialog()
{
    // Only the common controls of version 6 have it; the manifest asks for them.
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    return controls ? reinterpret_cast<TaskDialogIndirectFn>(
               reinterpret_cast<void*>(GetProcAddress(controls, "TaskDialogIndirect")))
                    : nullptr;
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
    const bool open = dialog.mode() == ui::FileDialog::Mode::Open;
    std::wstring buffer = toWide(dialog.fileName());
    buffer.resize(std::max<std::size_t>(buffer.size() + 1, 32768), L'\0');
    const std::wstring filter = toFilter(dialog.filter());
    OPENFILENAMEW box {};
    box.lStructSize = sizeof box;
    box.hwndOwner = owner();
    box.lpstrFilter = filter.c_str();
    box.nFilterIndex = 1;
    box.lpstrFile = buffer.data();
    box.nMaxFile = DWORD(buffer.size());
    box.lpstrTitle = open ? L"Öffnen" : L"Speichern unter";
    // The name of a file that does not exist passes, and so does one that
    // does: opening reports the error, and the save commands ask before
    // they overwrite. The extension is completed as everywhere else.
    box.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    const BOOL chosen = open ? GetOpenFileNameW(&box) : GetSaveFileNameW(&box);
    if (!chosen)
        return false;
    const std::string name = toUtf8(buffer.c_str());
    if (name.empty())
        return false;
    dialog.setFileName(name);
    return true;
}

bool Win32Desktop::confirm(const std::string& text)
{
    const std::wstring content = toWide(text);
    if (TaskDialogIndirectFn show = taskDialog()) {
        const TASKDIALOG_BUTTON buttons[] = { { IDYES, L"&Ja" }, { IDNO, L"&Nein" } };
        TASKDIALOGCONFIG config {};
        config.cbSize = sizeof config;
        config.hwndParent = owner();
        config.dwFlags
            = TDF_ALLOW_DIALOG_CANCELLATION | TDF_USE_HICON_MAIN | TDF_POSITION_RELATIVE_TO_WINDOW;
        config.pszWindowTitle = L"Bestätigung";
        config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
        config.pszContent = content.c_str();
        config.cButtons = 2;
        config.pButtons = buttons;
        config.nDefaultButton = IDYES;
        int pressed = 0;
        if (SUCCEEDED(show(&config, &pressed, nullptr, nullptr)))
            return pressed == IDYES;
    }
    return MessageBoxW(owner(), content.c_str(), L"Bestätigung", MB_YESNO | MB_ICONQUESTION)
        == IDYES;
}

void Win32Desktop::showError(const std::string& text)
{
    const std::wstring content = toWide(text);
    if (TaskDialogIndirectFn show = taskDialog()) {
        const TASKDIALOG_BUTTON buttons[] = { { IDOK, L"OK" } };
        TASKDIALOGCONFIG config {};
        config.cbSize = sizeof config;
        config.hwndParent = owner();
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
        config.pszWindowTitle = L"Fehler";
        config.pszMainIcon = TD_ERROR_ICON;
        config.pszContent = content.c_str();
        config.cButtons = 1;
        config.pButtons = buttons;
        config.nDefaultButton = IDOK;
        if (SUCCEEDED(show(&config, nullptr, nullptr, nullptr)))
            return;
    }
    MessageBoxW(owner(), content.c_str(), L"Fehler", MB_OK | MB_ICONERROR);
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
