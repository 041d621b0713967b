// COM and Active Accessibility, loaded when a screen reader first asks: a
// program run without one does not load oleacc and oleaut32 at start-up
// (about 9 ms and 0.6 MiB under Wine).

#include "ui/win32/accessibility_tree.h"

namespace ui::win32 {

namespace {

template <class F> void bind(F& function, HMODULE library, const char* name)
{
    const FARPROC found = library ? GetProcAddress(library, name) : nullptr;
    // Through the generic function type, which the compiler lets pass.
    function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(found));
}

std::wstring wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

} // namespace

const ComLibraries* com()
{
    static const ComLibraries libraries = [] {
        ComLibraries l;
        // From the system folder only, never from beside the program.
        const auto load = [](const wchar_t* name) {
            return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        };
        const HMODULE oleacc = load(L"oleacc.dll");
        const HMODULE ole32 = load(L"ole32.dll");
        const HMODULE oleaut32 = load(L"oleaut32.dll");
        bind(l.lresultFromObject, oleacc, "LresultFromObject");
        bind(l.createStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
        bind(l.coInitializeEx, ole32, "CoInitializeEx");
        bind(l.coUninitialize, ole32, "CoUninitialize");
        bind(l.coDisconnectObject, ole32, "CoDisconnectObject");
        bind(l.sysAllocStringLen, oleaut32, "SysAllocStringLen");
        return l;
    }();
    return libraries.complete() ? &libraries : nullptr;
}

HRESULT giveText(const std::string& utf8, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (utf8.empty())
        return S_FALSE;
    const std::wstring w = wide(utf8);
    // Only objects handed out by answer() are asked, so COM is loaded.
    *out = com()->sysAllocStringLen(w.data(), UINT(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace ui::win32
