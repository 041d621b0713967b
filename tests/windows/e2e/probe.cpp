// Looks at a running program's windows from inside the same Wine (or Windows)
// session and prints them, one JSON object a line, for the end-to-end tests:
// what a test cannot tell from the screen alone (class, text, place, enabled
// state of each native window; the keyboard focus; the desktop's colours).
//
// usage: probe windows TITLE     the top-level window TITLE and every child
//        probe others TITLE      the other visible top-level windows of its
//                                process (dialogs, boxes), with their children
//        probe focus TITLE       the active window of its thread and the
//                                window with the keyboard focus, if any
//        probe colours           the desktop colours the game paints with
// Exit code 3 when no visible top-level window TITLE exists.
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(
        CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring wide(const char* text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    return out;
}

std::string quoted(const std::wstring& text)
{
    std::string out = "\"";
    for (const char c : utf8(text)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::wstring windowText(HWND w)
{
    // WM_GETTEXT, not GetWindowText: the latter does not ask another
    // process's edit controls for their text.
    const auto n = SendMessageW(w, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(n) + 1, L'\0');
    const auto got = SendMessageW(w, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
    text.resize(std::size_t(got));
    return text;
}

std::wstring className(HWND w)
{
    wchar_t name[256] = {};
    GetClassNameW(w, name, 256);
    return name;
}

std::string rectJson(const RECT& r)
{
    char buf[96];
    std::snprintf(
        buf, sizeof buf, "[%ld,%ld,%ld,%ld]", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return buf;
}

void print(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// One window: its screen rectangle, and its place in its parent's client
// area, which is what the layout gives.
std::string describe(HWND w, int depth)
{
    RECT screen {};
    GetWindowRect(w, &screen);
    RECT inParent = screen;
    const HWND parent = GetAncestor(w, GA_PARENT);
    if (parent && parent != GetDesktopWindow())
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&inParent), 2);
    RECT client {};
    GetClientRect(w, &client);
    POINT origin { 0, 0 };
    ClientToScreen(w, &origin);
    char ids[160];
    std::snprintf(ids, sizeof ids,
        "\"hwnd\":%llu,\"parent\":%llu,\"depth\":%d,\"id\":%ld,\"style\":%lu,\"exstyle\":%lu",
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w)),
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(parent)), depth,
        static_cast<long>(GetWindowLongPtrW(w, GWLP_ID)),
        static_cast<unsigned long>(GetWindowLongPtrW(w, GWL_STYLE)),
        static_cast<unsigned long>(GetWindowLongPtrW(w, GWL_EXSTYLE)));
    char origin_s[64];
    std::snprintf(origin_s, sizeof origin_s, "[%ld,%ld]", origin.x, origin.y);
    // Whether the window hides its focus frame (1) and access keys (2).
    DWORD_PTR uiState = 0;
    SendMessageTimeoutW(w, WM_QUERYUISTATE, 0, 0, SMTO_ABORTIFHUNG, 1000, &uiState);
    return std::string("{") + ids + ",\"class\":" + quoted(className(w))
        + ",\"text\":" + quoted(windowText(w)) + ",\"screen\":" + rectJson(screen) + ",\"rect\":"
        + rectJson(inParent) + ",\"client\":" + rectJson(client) + ",\"client_origin\":" + origin_s
        + ",\"visible\":" + (IsWindowVisible(w) ? "true" : "false")
        + ",\"enabled\":" + (IsWindowEnabled(w) ? "true" : "false")
        + ",\"ui_state\":" + std::to_string(uiState) + "}";
}

// Children in Z order below each parent, depth first, so that a test sees
// the nesting the layout has.
void printTree(HWND parent, int depth)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        print(describe(child, depth));
        printTree(child, depth + 1);
    }
}

HWND findTopLevel(const std::wstring& title)
{
    struct Search {
        const std::wstring* title;
        HWND found;
    } search { &title, nullptr };
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (IsWindowVisible(w) && windowText(w) == *s->title) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&search));
    return search.found;
}

void printOthers(HWND main)
{
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    struct Walk {
        HWND main;
        DWORD process;
    } walk { main, process };
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* k = reinterpret_cast<Walk*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (w != k->main && pid == k->process && IsWindowVisible(w)) {
                print(describe(w, 0));
                printTree(w, 1);
            }
            return TRUE;
        },
        LPARAM(&walk));
}

void printColour(const char* name, int index)
{
    const COLORREF c = GetSysColor(index);
    std::printf(
        "{\"name\":\"%s\",\"rgb\":[%d,%d,%d]}\n", name, GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "colours") {
        printColour("highlight", COLOR_HIGHLIGHT);
        printColour("windowframe", COLOR_WINDOWFRAME);
        printColour("btnface", COLOR_BTNFACE);
        printColour("windowtext", COLOR_WINDOWTEXT);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: probe windows|others|focus TITLE | probe colours\n");
        return 2;
    }
    const std::string what = argv[1];
    const HWND main = findTopLevel(wide(argv[2]));
    if (!main)
        return 3;
    if (what == "windows") {
        print(describe(main, 0));
        printTree(main, 1);
    } else if (what == "others") {
        printOthers(main);
    } else if (what == "focus") {
        // Another process's focus is known through its thread's state.
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        if (GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info)) {
            if (info.hwndActive)
                print("{\"active\":" + describe(info.hwndActive, 0) + "}");
            if (info.hwndFocus)
                print("{\"focus\":" + describe(info.hwndFocus, 0) + "}");
        }
    } else {
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
