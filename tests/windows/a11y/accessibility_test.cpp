// The accessibility tree in the game's own process, where a fault is found
// at its place: ids, navigation, hit tests and the tree's end. The other
// process's view is screen_reader_wine.py's.

#include "app/desktop_texts.h"
#include "app/form1.h"
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/win32/accessibility.h"

#include <gtest/gtest.h>
#include <memory>
#include <oleacc.h>
#include <string>
#include <vector>

namespace {

// The program's own texts, as its entry hands them over, before any window
// of the tests is made.
const bool textsHandedOver = [] {
    // Runs during static initialization, ahead of main and so ahead of each fixture's form; the
    // bool exists only to give the call a place.
    ui::Application::instance().setTexts(germanDesktopTexts());
    return true;
}();

const IID kIAccessible
    = { 0x618736e0, 0x3c3d, 0x11cf, { 0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 } };

// The running test's tree, through which windowProc answers. SetUp sets it once the tree exists,
// and it is cleared before the tree goes.
ui::win32::FormAccessibility* current = nullptr;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETOBJECT && current)
        if (LRESULT r = current->answer(hwnd, wParam, lParam))
            return r;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Child ids travel as VT_I4: 0 (CHILDID_SELF) is the object itself, and cell k of the board is k +
// 1. Such a variant owns nothing and needs no clearing.
VARIANT id(LONG child)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// Reads any of the text properties that share this signature, as UTF-8. Anything but S_OK with a
// string gives an empty result, so "no text" and a failure look the same to the caller.
std::string text(
    IAccessible* a, LONG child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
{
    BSTR b = nullptr;
    if ((a->*get)(id(child), &b) != S_OK || !b)
        return {};
    // The length is passed explicitly, so n counts no terminator: "Schließen" has 9 UTF-16 units
    // and becomes 10 bytes.
    const int n
        = WideCharToMultiByte(CP_UTF8, 0, b, int(SysStringLen(b)), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, b, int(SysStringLen(b)), out.data(), n, nullptr, nullptr);
    SysFreeString(b);
    return out;
}

std::string nameOf(IAccessible* a, LONG child = CHILDID_SELF)
{
    return text(a, child, &IAccessible::get_accName);
}

LONG stateOf(IAccessible* a, LONG child = CHILDID_SELF)
{
    // The HRESULT is not looked at; a variant left without a number shows up as -1.
    VARIANT v;
    VariantInit(&v);
    a->get_accState(id(child), &v);
    return v.vt == VT_I4 ? v.lVal : -1;
}

// The object a variant names, or null; releases the variant.
IAccessible* objectIn(VARIANT& v)
{
    IAccessible* a = nullptr;
    // QueryInterface adds a reference of its own, so the object survives the clearing of the
    // variant. The caller has to release it.
    if (v.vt == VT_DISPATCH && v.pdispVal)
        v.pdispVal->QueryInterface(kIAccessible, reinterpret_cast<void**>(&a));
    VariantClear(&v);
    return a;
}

// Gives each test a form, a window that is not shown, a tree over both, and the root and board
// objects fetched the way a client gets them, through WM_GETOBJECT. The form is declared before
// the tree and so outlives it.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        WNDCLASSW c {};
        c.lpfnWndProc = windowProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"TovrandelAccessibilityTest";
        // From the second test on the class already exists and this call fails; the result is
        // ignored because the first registration still serves.
        RegisterClassW(&c);
        window = CreateWindowExW(0, c.lpszClassName, L"Form1", WS_OVERLAPPEDWINDOW, 0, 0, 1067, 821,
            nullptr, nullptr, c.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        tree = std::make_unique<ui::win32::FormAccessibility>(
            window, form, [](const ui::Control& c) {
                // Zoom 2 from a client origin at 100, 50.
                int x = 100, y = 50;
                // Stops before the form, whose position is already in the origin. The board at
                // 296, 16 in a panel at 8, 8 comes out at 100 + 2 * 304 = 708 and 50 + 2 * 24 =
                // 98.
                for (const ui::Control* up = c.parent(); up && up->parent(); up = up->parent())
                    x += 2 * up->left(), y += 2 * up->top();
                x += 2 * c.left(), y += 2 * c.top();
                return RECT { x, y, x + 2 * c.width(), y + 2 * c.height() };
            });
        // Has to precede the next call, which sends WM_GETOBJECT to the window and is answered by
        // windowProc through this pointer.
        current = tree.get();
        ASSERT_EQ(AccessibleObjectFromWindow(
                      window, DWORD(OBJID_CLIENT), kIAccessible, reinterpret_cast<void**>(&root)),
            S_OK);
        board = find(root, "Spielfeld");
        ASSERT_NE(board, nullptr);
    }

    void TearDown() override
    {
        // Also runs when SetUp stopped halfway, hence the null checks. Interfaces are released
        // before COM is shut down, and current is cleared before the tree goes, so that messages
        // sent by DestroyWindow find no dead tree.
        if (board)
            board->Release();
        if (root)
            root->Release();
        current = nullptr;
        tree.reset();
        DestroyWindow(window);
        CoUninitialize();
    }

    // The object of that name beneath `a`, depth first.
    IAccessible* find(IAccessible* a, const std::string& name)
    {
        LONG n = 0;
        a->get_accChildCount(&n);
        for (LONG i = 1; i <= n; ++i) {
            IDispatch* d = nullptr;
            // Children that are mere ids, such as the board's cells, give S_FALSE and no object,
            // and are passed over.
            if (a->get_accChild(id(i), &d) != S_OK || !d)
                continue;
            IAccessible* child = nullptr;
            d->QueryInterface(kIAccessible, reinterpret_cast<void**>(&child));
            d->Release();
            if (!child)
                continue;
            // The reference from QueryInterface passes to the caller; on the other path the child
            // is released once its own subtree has been searched.
            if (nameOf(child) == name)
                return child;
            IAccessible* deeper = find(child, name);
            child->Release();
            if (deeper)
                return deeper;
        }
        return nullptr;
    }

    TForm1 form;
    HWND window = nullptr;
    std::unique_ptr<ui::win32::FormAccessibility> tree;
    IAccessible* root = nullptr;
    IAccessible* board = nullptr;
};

TEST_F(AccessibilityTest, CellsAreChildIdsOfTheTableNotObjects)
{
    LONG n = 0;
    ASSERT_EQ(board->get_accChildCount(&n), S_OK);
    EXPECT_EQ(n, 2025);
    // Starts as a non-null value that is never dereferenced, to show that the call itself sets it
    // to null.
    IDispatch* d = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(board->get_accChild(id(47), &d), S_FALSE);
    EXPECT_EQ(d, nullptr);
    std::vector<VARIANT> kids(2025);
    LONG got = 0;
    ASSERT_EQ(AccessibleChildren(board, 0, 2025, kids.data(), &got), S_OK);
    ASSERT_EQ(got, 2025);
    for (LONG k = 0; k < got; ++k) {
        ASSERT_EQ(kids[std::size_t(k)].vt, VT_I4);
        ASSERT_EQ(kids[std::size_t(k)].lVal, k + 1);
    }
    // Id 47 is cell 46, and 46 = 1 * 45 + 1, so it is the second row and the second column.
    EXPECT_EQ(nameOf(board, 47), "Zeile 2, Spalte 2");
    EXPECT_EQ(text(board, 2025, &IAccessible::get_accDescription), "nicht beschossen");
}

TEST_F(AccessibilityTest, ChildIdsOutsideTheObjectAreRefused)
{
    // One past the last cell, then values far outside on both sides. The out parameter has to stay
    // null as well.
    for (LONG bad : { 2026L, 1L << 20, -(1L << 20) }) {
        BSTR b = nullptr;
        EXPECT_EQ(board->get_accName(id(bad), &b), E_INVALIDARG) << bad;
        EXPECT_EQ(b, nullptr);
    }
    VARIANT wrongType;
    VariantInit(&wrongType);
    // A child given as anything but a number is refused too. The null string leaves nothing to
    // free.
    wrongType.vt = VT_BSTR;
    wrongType.bstrVal = nullptr;
    VARIANT role;
    EXPECT_EQ(board->get_accRole(wrongType, &role), E_INVALIDARG);
}

TEST_F(AccessibilityTest, CellRectanglesAreTheScreensAtTheZoom)
{
    const struct {
        LONG child;
        long x, y;
    } cases[] = {
        // GroupBox3 at 296, 16 in Panel1 at 8, 8; cell k at 30 + 15 column.
        { 1, 100 + 2 * (8 + 296 + 30), 50 + 2 * (8 + 16 + 30) },
        { 45, 100 + 2 * (8 + 296 + 690), 50 + 2 * (8 + 16 + 30) },
        { 2025, 100 + 2 * (8 + 296 + 690), 50 + 2 * (8 + 16 + 690) },
    };
    // For id 45, column 44 lies at 30 + 15 * 44 = 690 in the board, so x is 100 + 2 * 994 = 2088.
    // Cells of 15 layout pixels measure 30 at zoom 2.
    for (const auto& c : cases) {
        long x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(board->accLocation(&x, &y, &w, &h, id(c.child)), S_OK);
        EXPECT_EQ(x, c.x) << c.child;
        EXPECT_EQ(y, c.y) << c.child;
        EXPECT_EQ(w, 30);
        EXPECT_EQ(h, 30);
    }
}

TEST_F(AccessibilityTest, HitTestFindsTheCellUnderAPoint)
{
    long x = 0, y = 0, w = 0, h = 0;
    board->accLocation(&x, &y, &w, &h, id(47));
    VARIANT hit;
    // The point is taken from the cell's own rectangle: 798, 188 with a size of 30, so the middle
    // is 813, 203. A cell comes back as a number, not as an object.
    ASSERT_EQ(board->accHitTest(x + w / 2, y + h / 2, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 47);
    // On the form, the point lies in the panel, then in the board.
    ASSERT_EQ(root->accHitTest(x, y, &hit), S_OK);
    // Each hit test goes down one level only and hands back the child as an object, so the client
    // asks again there until it reaches the board.
    IAccessible* panel = objectIn(hit);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->accHitTest(x, y, &hit), S_OK);
    IAccessible* table = objectIn(hit);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(nameOf(table), "Spielfeld");
    table->Release();
    panel->Release();
    // The board begins at 708, 98 on the screen, so 0, 0 is outside it.
    EXPECT_EQ(board->accHitTest(0, 0, &hit), S_FALSE);
}

TEST_F(AccessibilityTest, NavigationMovesOverTheCells)
{
    const struct {
        LONG from;
        long direction;
        LONG to; // 0: nothing there
    } cases[] = {
        { 47, NAVDIR_RIGHT, 48 },
        { 47, NAVDIR_LEFT, 46 },
        { 47, NAVDIR_UP, 2 },
        { 47, NAVDIR_DOWN, 92 },
        { 47, NAVDIR_NEXT, 48 },
        { 1, NAVDIR_LEFT, 0 },
        { 1, NAVDIR_UP, 0 },
        { 45, NAVDIR_RIGHT, 0 },
        { 2025, NAVDIR_DOWN, 0 },
        { 2025, NAVDIR_NEXT, 0 },
        { CHILDID_SELF, NAVDIR_FIRSTCHILD, 1 },
        { CHILDID_SELF, NAVDIR_LASTCHILD, 2025 },
    };
    // Up and down change the id by a row of 45: 47 leads to 2 and to 92. Right from 45 finds
    // nothing instead of wrapping to 46.
    for (const auto& c : cases) {
        VARIANT to;
        const HRESULT hr = board->accNavigate(c.direction, id(c.from), &to);
        // Where nothing lies in that direction only the S_FALSE counts; the variant is not read.
        if (c.to == 0) {
            EXPECT_EQ(hr, S_FALSE) << c.from << " " << c.direction;
            continue;
        }
        ASSERT_EQ(hr, S_OK) << c.from << " " << c.direction;
        ASSERT_EQ(to.vt, VT_I4);
        EXPECT_EQ(to.lVal, c.to) << c.from << " " << c.direction;
    }
}

TEST_F(AccessibilityTest, CaptionsLoseTheirAmpersandAndGiveTheShortcut)
{
    // The search compares whole names, so it succeeds only if the ampersand is gone from the name;
    // the shortcut is where its letter is still found.
    IAccessible* close = find(root, "Schließen");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(text(close, CHILDID_SELF, &IAccessible::get_accKeyboardShortcut), "Alt+C");
    VARIANT role;
    close->get_accRole(id(CHILDID_SELF), &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    close->Release();
}

// Empties the queue, then waits 5 ms, the given number of times. The pauses let messages arrive
// that are not yet queued on the first pass; 20 rounds take at least about 100 ms.
void pumpMessages(int times)
{
    MSG msg;
    for (int i = 0; i < times; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(5);
    }
}

TEST_F(AccessibilityTest, TheDefaultActionPressesAButtonFromTheMessageLoop)
{
    IAccessible* start = find(root, "Spiel starten");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(text(start, CHILDID_SELF, &IAccessible::get_accDefaultAction), "Drücken");
    // S_OK says only that the press was accepted; the click itself follows when messages are
    // pumped.
    ASSERT_EQ(start->accDoDefaultAction(id(CHILDID_SELF)), S_OK);
    // Not within the call: a click may open a modal box.
    EXPECT_TRUE(form.Button1->enabled());
    pumpMessages(20);
    EXPECT_FALSE(form.Button1->enabled()) << "the game has started";
    EXPECT_EQ(start->accDoDefaultAction(id(CHILDID_SELF)), E_FAIL) << "a disabled button";
    start->Release();
    // Cells offer no default action: the text is empty, and performing one is refused.
    EXPECT_EQ(text(board, 47, &IAccessible::get_accDefaultAction), "");
    EXPECT_EQ(board->accDoDefaultAction(id(47)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(AccessibilityTest, FocusIsTheCursorsCellWhileTheBoardHasIt)
{
    VARIANT f;
    // Nothing has reported a focus yet and the window is not shown, so no object has it.
    EXPECT_EQ(root->get_accFocus(&f), S_FALSE);
    ui::CellGrid& grid = *form.GroupBox3->cellGrid();
    // The grid counts cells from 0 and the tree from 1: cell 46 is id 47 below. The focus is told
    // in two steps, the root naming the board as an object and the board naming the cell as a
    // number.
    grid.moveTo(46);
    tree->focusChanged(form.GroupBox3);
    ASSERT_EQ(root->get_accFocus(&f), S_OK);
    IAccessible* focused = objectIn(f);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(nameOf(focused), "Spielfeld");
    focused->Release();
    ASSERT_EQ(board->get_accFocus(&f), S_OK);
    ASSERT_EQ(f.vt, VT_I4);
    EXPECT_EQ(f.lVal, 47);
    EXPECT_TRUE(stateOf(board, 47) & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(stateOf(board, 48) & STATE_SYSTEM_FOCUSED);
    // The grid's cursor stays on cell 46; only the focus leaves, and the cell's focused state with
    // it.
    tree->focusChanged(form.Button1);
    EXPECT_FALSE(stateOf(board, 47) & STATE_SYSTEM_FOCUSED);
    ASSERT_EQ(board->get_accFocus(&f), S_FALSE);
}

TEST_F(AccessibilityTest, BeforeTheBackEndSaysTheFocusedWindowTells)
{
    ShowWindow(window, SW_SHOW);
    const HWND boardWindow = CreateWindowExW(0, L"TovrandelAccessibilityTest", L"",
        WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(boardWindow, nullptr);
    // Ties the window to the board. focusChanged is not called in this test, so the focus on this
    // window is the only sign the tree has.
    tree->bindWindow(boardWindow, *form.GroupBox3);
    form.GroupBox3->cellGrid()->moveTo(3);
    SetFocus(boardWindow);
    ASSERT_EQ(GetFocus(), boardWindow);
    VARIANT f;
    ASSERT_EQ(board->get_accFocus(&f), S_OK);
    ASSERT_EQ(f.vt, VT_I4);
    EXPECT_EQ(f.lVal, 4);
    EXPECT_TRUE(stateOf(board, 4) & STATE_SYSTEM_FOCUSED);
    // The board's window answers for the board.
    IAccessible* fromWindow = nullptr;
    // The child window shares the class and so windowProc; the tree tells the two windows apart by
    // the handle passed to answer.
    ASSERT_EQ(AccessibleObjectFromWindow(boardWindow, DWORD(OBJID_CLIENT), kIAccessible,
                  reinterpret_cast<void**>(&fromWindow)),
        S_OK);
    EXPECT_EQ(nameOf(fromWindow), "Spielfeld");
    fromWindow->Release();
    DestroyWindow(boardWindow);
}

// Events name their object by a child id of the form's window; the object
// that answers for it must find it, cell or control.
std::vector<std::string> heard;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    // Resolves the event as a client would and records its number with the name found. An event
    // that leads to no object is kept as "?", so that it spoils the comparison instead of going
    // unnoticed.
    IAccessible* a = nullptr;
    VARIANT v;
    VariantInit(&v);
    if (AccessibleObjectFromEvent(hwnd, DWORD(object), DWORD(child), &a, &v) != S_OK || !a) {
        heard.push_back("?");
        return;
    }
    heard.push_back(std::to_string(event) + " " + nameOf(a, v.vt == VT_I4 ? v.lVal : 0));
    a->Release();
}

TEST_F(AccessibilityTest, EventsNameTheirObjectsSoThatAClientFindsThem)
{
    heard.clear();
    // Limited to this process and thread. Out of context means that the callbacks arrive through
    // this thread's message loop, so nothing is heard before pumpMessages, and the hook has to
    // stay until that is done.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, onEvent,
        GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    ui::CellGrid& grid = *form.GroupBox3->cellGrid();
    tree->focusChanged(form.GroupBox3);
    grid.moveTo(46);
    // Reported by hand: this fixture sets no observer on the grid, so moveTo alone tells the tree
    // nothing.
    tree->cursorMoved(46);
    // A back end may report an appearing message both ways; it is read once.
    form.Label1->show();
    tree->changed(*form.Label1, ui::Property::Visible);
    tree->shown(*form.Label1);
    form.Edit2->setText("1");
    tree->changed(*form.Edit2, ui::Property::Caption);
    pumpMessages(20);
    UnhookWinEvent(hook);
    // The first focus event names the cell the cursor stood on, not the board. The two reports for
    // Label1 give two show events but a single live region change, and the edit's event carries
    // its name, not the new text "1".
    const std::vector<std::string> expected = {
        std::to_string(EVENT_OBJECT_FOCUS) + " Zeile 1, Spalte 1",
        std::to_string(EVENT_OBJECT_FOCUS) + " Zeile 2, Spalte 2",
        std::to_string(EVENT_OBJECT_SHOW) + " Treffer!",
        std::to_string(EVENT_OBJECT_SHOW) + " Treffer!",
        std::to_string(EVENT_OBJECT_LIVEREGIONCHANGED) + " Treffer!",
        std::to_string(EVENT_OBJECT_VALUECHANGE) + " Treffer:",
    };
    EXPECT_EQ(heard, expected);
}

TEST_F(AccessibilityTest, ObjectsOutliveTheFormAndSaySo)
{
    // Takes over the fixture's reference; with board set to null, TearDown does not release it a
    // second time.
    IAccessible* keep = board;
    board = nullptr;
    current = nullptr;
    tree.reset();
    BSTR b = nullptr;
    // The object still exists through the reference kept here, but its tree is gone, and each call
    // has to say so and still reset its out parameter: n goes from 5 to 0.
    EXPECT_EQ(keep->get_accName(id(47), &b), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(b, nullptr);
    LONG n = 5;
    EXPECT_EQ(keep->get_accChildCount(&n), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(n, 0);
    keep->Release();
}

} // namespace
