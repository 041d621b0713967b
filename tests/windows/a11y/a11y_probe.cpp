// A screen reader's reading of the game through Active Accessibility, from
// another process, as NVDA or JAWS would make it. Prints one JSON object a
// line (UTF-8) for the test driver to check:
//   a11y_probe tree          every object of the window "Form1" and every cell
//   a11y_probe controls      the same without the cells
//   a11y_probe cell K        the board's cell K
//   a11y_probe focus         the object with the focus, followed down
//   a11y_probe point X Y     the object at a point of the screen
//   a11y_probe events FILE   focus, state, text and show events as they come,
//                            until FILE exists
// Exit status 0, or 1 with a line {"error": ...} when something fails.

#include <cstdio>
#include <cstdlib>
#include <oleacc.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// MinGW's import library's value is refused by Wine; this is the documented one.
const IID kIAccessible
    = { 0x618736e0, 0x3c3d, 0x11cf, { 0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 } };

// With n = -1 the text ends at its terminator, which the conversion counts and the last step
// removes. With an explicit length no terminator is written, and nulls inside the text survive. A
// null pointer gives an empty string.
std::string utf8(const wchar_t* w, int n = -1)
{
    if (!w)
        return {};
    // The first call only measures: "ä" is one wide character but two bytes, so the length cannot
    // be taken from the input.
    const int len = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(len > 0 ? len : 0), '\0');
    if (len > 0)
        WideCharToMultiByte(CP_UTF8, 0, w, n, out.data(), len, nullptr, nullptr);
    if (n < 0 && !out.empty())
        out.pop_back(); // the terminator
    return out;
}

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\')
            out += '\\', out += ch;
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\r')
            out += "\\r";
        else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += ch;
    }
    return out + '"';
}

// Flushed line by line, since a driver reading through a pipe must see an event when it happens
// and not when the buffer is full.
void emit(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Ends the process with status 1. S_OK stands for "no code to report" and leaves the number out of
// the message.
[[noreturn]] void fail(const std::string& what, HRESULT hr = S_OK)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, " (0x%08lx)", static_cast<unsigned long>(hr));
    emit("{\"error\": " + quoted(what + (hr == S_OK ? "" : buf)) + "}");
    std::exit(1);
}

// Id 0, CHILDID_SELF, means the object itself; simple children count from 1.
VARIANT childId(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

struct Reading {
    std::string name, value, description;
    LONG role = 0, state = 0;
    long x = 0, y = 0, w = 0, h = 0;
};

// Reads any of the text properties, the getter being passed as a member pointer. A property the
// object does not have (S_FALSE) and a failed call both give an empty string, so the output does
// not tell them apart.
std::string text(
    IAccessible* a, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
{
    BSTR b = nullptr;
    const HRESULT hr = (a->*get)(childId(id), &b);
    // A BSTR carries its own length, so the text is not cut at a null inside it.
    std::string out = hr == S_OK && b ? utf8(b, int(SysStringLen(b))) : std::string();
    SysFreeString(b);
    return out;
}

// Gives -1 when the call fails or the value is not a number; a role, for one, may also be a
// string, which VariantClear then frees.
LONG number(
    IAccessible* a, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*))
{
    VARIANT v;
    VariantInit(&v);
    const HRESULT hr = (a->*get)(childId(id), &v);
    const LONG out = hr == S_OK && v.vt == VT_I4 ? v.lVal : -1;
    VariantClear(&v);
    return out;
}

Reading read(IAccessible* a, LONG id, bool cell = false)
{
    Reading r;
    r.name = text(a, id, &IAccessible::get_accName);
    if (!cell) // a cell has none; 2,025 calls fewer
        r.value = text(a, id, &IAccessible::get_accValue);
    r.description = text(a, id, &IAccessible::get_accDescription);
    r.role = number(a, id, &IAccessible::get_accRole);
    r.state = number(a, id, &IAccessible::get_accState);
    // A failed call may have written some of the four, so all are set to -1 together.
    if (a->accLocation(&r.x, &r.y, &r.w, &r.h, childId(id)) != S_OK)
        r.x = r.y = r.w = r.h = -1;
    return r;
}

// The members without the braces, so that each caller can put its own keys in front. The rectangle
// needs at most 52 characters: four numbers of up to 11, and 8 for brackets and separators.
std::string fields(const Reading& r)
{
    char rect[96];
    std::snprintf(rect, sizeof rect, "[%ld, %ld, %ld, %ld]", r.x, r.y, r.w, r.h);
    return "\"role\": " + std::to_string(r.role) + ", \"name\": " + quoted(r.name)
        + ", \"value\": " + quoted(r.value) + ", \"description\": " + quoted(r.description)
        + ", \"state\": " + std::to_string(r.state) + ", \"rect\": " + rect;
}

std::string cellLine(IAccessible* table, int k)
{
    // Cells count from 0 and child ids from 1: cell 46 is child 47, the second cell of the second
    // row on a board 45 wide.
    return "{\"cell\": " + std::to_string(k) + ", " + fields(read(table, k + 1, true)) + "}";
}

// Waits up to about 30 seconds, 300 tries 100 ms apart, so the probe may be started together with
// the game.
HWND findForm()
{
    for (int i = 0; i < 300; ++i) {
        if (HWND h = FindWindowW(nullptr, L"Form1"))
            return h;
        Sleep(100);
    }
    fail("no window \"Form1\"");
}

// The caller owns the reference it gets and must release it.
IAccessible* clientOf(HWND hwnd)
{
    IAccessible* a = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(
        hwnd, DWORD(OBJID_CLIENT), kIAccessible, reinterpret_cast<void**>(&a));
    if (hr != S_OK || !a)
        fail("AccessibleObjectFromWindow", hr);
    return a;
}

// The children of an object, as objects where they are ones, else ids.
std::vector<VARIANT> childrenOf(IAccessible* a)
{
    // If the count cannot be read, n stays 0 and the object is taken to have no children.
    LONG n = 0;
    a->get_accChildCount(&n);
    std::vector<VARIANT> kids(std::size_t(n > 0 ? n : 0));
    LONG got = 0;
    if (n > 0) {
        const HRESULT hr = AccessibleChildren(a, 0, n, kids.data(), &got);
        if (FAILED(hr))
            fail("AccessibleChildren", hr);
    }
    // Fewer children may come than were counted; only those filled in are kept. The caller must
    // clear each variant, as one that names an object holds a reference.
    kids.resize(std::size_t(got));
    return kids;
}

// The result has a reference of its own besides the variant's, so both must be released. Null for
// a child id or an object without the interface.
IAccessible* asAccessible(VARIANT& v)
{
    IAccessible* a = nullptr;
    if (v.vt == VT_DISPATCH && v.pdispVal)
        v.pdispVal->QueryInterface(kIAccessible, reinterpret_cast<void**>(&a));
    return a;
}

// Walks the tree; every cell of a table too when `cells` is set. Gives the
// first table it met.
IAccessible* walk(IAccessible* a, const std::string& path, bool print, bool cells)
{
    // Reads the object before its children, so a parent's line comes before theirs. Paths count
    // from 0: "/0/2" is the third child of the root's first child.
    const Reading self = read(a, CHILDID_SELF);
    std::vector<VARIANT> kids = childrenOf(a);
    if (print)
        emit("{\"path\": " + quoted(path) + ", " + fields(self)
            + ", \"children\": " + std::to_string(kids.size()) + "}");
    IAccessible* table = nullptr;
    if (self.role == ROLE_SYSTEM_TABLE) {
        // The caller still owns `a` and will release it, so the table handed back needs a further
        // reference.
        a->AddRef();
        table = a;
        if (cells) {
            for (std::size_t i = 0; i < kids.size(); ++i) {
                if (kids[i].vt != VT_I4)
                    fail("a cell that is an object, not a child id");
                // cellLine adds the 1 again that is taken off here.
                emit(cellLine(a, kids[i].lVal - 1));
            }
        }
    } else {
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (IAccessible* child = asAccessible(kids[i])) {
                IAccessible* found = walk(child, path + "/" + std::to_string(i), print, cells);
                // The walk goes on after the first table, because the rest still has to be
                // printed; a later table's reference is given back at once.
                if (found && !table)
                    table = found;
                else if (found)
                    found->Release();
                child->Release();
            } else if (kids[i].vt == VT_I4 && print) {
                // A simple child has no object of its own and is read through its parent by id.
                emit("{\"path\": " + quoted(path + "/" + std::to_string(i)) + ", "
                    + fields(read(a, kids[i].lVal)) + ", \"children\": 0}");
            }
        }
    }
    for (VARIANT& v : kids)
        VariantClear(&v);
    return table;
}

// Follows accFocus down from the form's client object.
void focus(IAccessible* root)
{
    IAccessible* a = root;
    // The loop releases whichever object it stands on; with this extra reference the root can be
    // treated the same and stays the caller's.
    a->AddRef();
    // The limit ends a chain in which objects keep naming one another.
    for (int depth = 0; depth < 16; ++depth) {
        VARIANT v;
        VariantInit(&v);
        const HRESULT hr = a->get_accFocus(&v);
        if (hr != S_OK || v.vt == VT_EMPTY) {
            emit("{\"focus\": null}");
            a->Release();
            return;
        }
        if (v.vt == VT_DISPATCH) {
            // The next object's reference is taken before the variant and the old object are let
            // go, as either may be what keeps it alive.
            IAccessible* next = asAccessible(v);
            VariantClear(&v);
            a->Release();
            if (!next)
                fail("accFocus gave an object without IAccessible");
            a = next;
            continue;
        }
        if (v.vt != VT_I4)
            fail("accFocus gave an unexpected variant");
        // An id of 0 means that the object itself has the focus; on the board it is the cell's, 47
        // for cell 46.
        emit("{\"focus\": " + std::to_string(v.lVal) + ", " + fields(read(a, v.lVal)) + "}");
        a->Release();
        return;
    }
    fail("accFocus does not end");
}

// Plain numbers as the hook gives them, with no reference to the object, which may be gone by the
// time it is read.
struct Event {
    DWORD event;
    HWND hwnd;
    LONG object, child;
};
// Needs no lock: an out-of-context hook calls back on the thread that set it, the same one that
// empties the list.
std::vector<Event> pending;

// Only noted here: reading the object calls into the game, and this thread
// would take the next event in the middle of it, out of order.
void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    pending.push_back({ event, hwnd, object, child });
}

void report(const Event& e)
{
    IAccessible* a = nullptr;
    VARIANT v;
    VariantInit(&v);
    std::string line = "{\"event\": " + std::to_string(e.event);
    // The pair that comes back is what has to be read: a cell is given as the table with an id in
    // `v`. If the object can't be had, the raw ids are printed, so the event still shows.
    if (AccessibleObjectFromEvent(e.hwnd, DWORD(e.object), DWORD(e.child), &a, &v) == S_OK && a) {
        line += ", " + fields(read(a, v.vt == VT_I4 ? v.lVal : CHILDID_SELF));
        a->Release();
    } else {
        line += ", \"object\": " + std::to_string(e.object)
            + ", \"child\": " + std::to_string(e.child);
    }
    VariantClear(&v);
    emit(line + "}");
}

void events(HWND form, const char* stopFile)
{
    DWORD pid = 0;
    // Limits the hooks to the game's process, whichever of its threads raises the event.
    GetWindowThreadProcessId(form, &pid);
    // A hook takes one unbroken range of events, so there are several, and reorder and selection
    // events between them stay out. The range from state to value also takes in location, name and
    // description changes.
    const struct {
        DWORD first, last;
    } ranges[] = {
        { EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS },
        { EVENT_OBJECT_SHOW, EVENT_OBJECT_HIDE },
        { EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE },
        { EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED },
    };
    for (const auto& r : ranges)
        if (!SetWinEventHook(r.first, r.last, nullptr, onEvent, pid, 0, WINEVENT_OUTOFCONTEXT))
            fail("SetWinEventHook");
    // Said only once all hooks are set: what the driver does after reading this line will be
    // heard.
    emit("{\"listening\": true}");
    for (;;) {
        if (GetFileAttributesA(stopFile) != INVALID_FILE_ATTRIBUTES)
            return;
        // Wakes for a message or after 50 ms, so the stop file is noticed even when nothing
        // happens.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Events that come while one is read wait their turn at the end.
        for (std::size_t i = 0; i < pending.size(); ++i) {
            // A copy, and an index instead of an iterator: while report() waits for the game,
            // onEvent may run, and its push_back can move the vector's contents.
            const Event e = pending[i];
            report(e);
        }
        // Nothing is lost here: onEvent runs only while this thread takes messages, and it takes
        // none between the loop's last look at the size and this line.
        pending.clear();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        fail("usage: a11y_probe tree | controls | cell K | focus | point X Y | events STOPFILE");
    const std::string mode = argv[1];
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        fail("CoInitializeEx");
    const HWND form = findForm();
    // Needs no object of the form: each event brings its own.
    if (mode == "events" && argc > 2) {
        events(form, argv[2]);
    } else {
        IAccessible* root = clientOf(form);
        if (mode == "tree" || mode == "controls") {
            // The lines are printed during the walk; the table it gives back is only released.
            if (IAccessible* table = walk(root, "", true, mode == "tree"))
                table->Release();
        } else if (mode == "cell" && argc > 2) {
            // The same walk without output, just to reach the table.
            IAccessible* table = walk(root, "", false, false);
            if (!table)
                fail("no table");
            emit(cellLine(table, std::atoi(argv[2])));
            table->Release();
        } else if (mode == "focus") {
            focus(root);
        } else if (mode == "point" && argc > 3) {
            POINT p { std::atol(argv[2]), std::atol(argv[3]) };
            IAccessible* at = nullptr;
            VARIANT child;
            VariantInit(&child);
            const HRESULT hr = AccessibleObjectFromPoint(p, &at, &child);
            if (hr != S_OK || !at)
                fail("AccessibleObjectFromPoint", hr);
            // Over a cell the answer is the table with the cell's id; without an id the object
            // itself is meant.
            const LONG id = child.vt == VT_I4 ? child.lVal : CHILDID_SELF;
            emit("{\"point\": " + std::to_string(id) + ", " + fields(read(at, id)) + "}");
            VariantClear(&child);
            at->Release();
        } else {
            fail("unknown mode " + mode);
        }
        // Has to come before CoUninitialize, after which no COM object may be used.
        root->Release();
    }
    CoUninitialize();
    return 0;
}
