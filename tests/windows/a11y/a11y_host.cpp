// The game's form behind a bare window of the test's own, so that the
// accessibility tree is tested without the rest of the back end: one
// top-level window "Form1" and one child window for the board, at zoom 1.
// Keys: Space on the form starts the game, Tab goes to the board and back,
// the arrow keys move the board's cursor and Space shoots.

#include "app/desktop_texts.h"
#include "app/form1.h"
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/win32/accessibility.h"

#include <memory>
#include <windows.h>

namespace {

// State shared by the window procedures, the peers and the cursor's observer. main sets form
// before any window exists and access only once the tree is built; until then changes are dropped
// and WM_GETOBJECT gets the default answer.
TForm1* form = nullptr;
ui::win32::FormAccessibility* access = nullptr;
HWND formWindow = nullptr;
HWND boardWindow = nullptr;

// Screen position of the top-left corner of c's parent. The walk stops short of the form, whose
// own left and top are already contained in what ClientToScreen returns. With the client area at
// 100, 50 and a parent at 8, 8 on the form, the result is 108, 58.
POINT clientOrigin(const ui::Control& c)
{
    POINT p {};
    ClientToScreen(formWindow, &p);
    for (const ui::Control* up = c.parent(); up && up->parent(); up = up->parent()) {
        p.x += up->left();
        p.y += up->top();
    }
    return p;
}

RECT screenRectOf(const ui::Control& c)
{
    // The form has no parent to be placed in; its rectangle is the whole window, frame and title
    // bar included.
    if (!c.parent()) {
        RECT r {};
        GetWindowRect(formWindow, &r);
        return r;
    }
    const POINT o = clientOrigin(c);
    return { o.x + c.left(), o.y + c.top(), o.x + c.left() + c.width(),
        o.y + c.top() + c.height() };
}

// Passes every change on to the tree, as the back end's peers do.
class Peer : public ui::ControlPeer {
public:
    // Keeps a reference, so the control has to outlive its peer.
    explicit Peer(ui::Control& control)
        : control_(control)
    {
    }
    void changed(ui::Property property) override
    {
        if (access)
            access->changed(control_, property);
    }
    void childChanged(ui::Control& child, ui::Property property) override
    {
        if (!access)
            return;
        // A change goes to the tree by one call or the other: an announced child that has just
        // become visible through shown, everything else, hiding included, through changed.
        if (property == ui::Property::Visible && child.visible() && child.announced())
            access->shown(child);
        else
            access->changed(child, property);
    }

private:
    ui::Control& control_;
};

class Cursor : public ui::CellGrid::Observer {
public:
    void cursorMoved(int, int to) override
    {
        if (access)
            access->cursorMoved(to);
    }
};

void attachPeers(ui::Control& c)
{
    // Ends this branch: a graphic control gets no peer, and its children are not visited either.
    if (c.isGraphic())
        return;
    c.setPeer(std::make_unique<Peer>(c));
    for (ui::Control* child : c.children())
        attachPeers(*child);
}

LRESULT CALLBACK formProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GETOBJECT:
        if (access)
            if (LRESULT r = access->answer(hwnd, wParam, lParam))
                return r;
        // A zero answer means the tree did not take the request, so it goes on to DefWindowProcW.
        break;
    case WM_SETFOCUS:
        // The buttons have no windows here, so focus on the form's window is reported as focus on
        // Button1.
        if (access)
            access->focusChanged(form->Button1);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && form->Button1->enabled())
            form->Button1->click();
        else if (wParam == VK_TAB)
            SetFocus(boardWindow);
        return 0;
    case WM_DESTROY:
        // Ends the message loop in main. boardProc has no such case, since the loop belongs to the
        // form's window.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK boardProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ui::CellGrid* grid = form ? form->GroupBox3->cellGrid() : nullptr;
    switch (msg) {
    case WM_GETOBJECT:
        if (access)
            if (LRESULT r = access->answer(hwnd, wParam, lParam))
                return r;
        break;
    case WM_SETFOCUS:
        if (access)
            access->focusChanged(form->GroupBox3);
        return 0;
    case WM_KEYDOWN:
        // These cases use grid unchecked and rely on main having set form before the board's
        // window is created. The tree learns of a move through the Cursor observer, not from here.
        switch (wParam) {
        case VK_LEFT:
            grid->step(ui::CellGrid::Step::Left);
            break;
        case VK_RIGHT:
            grid->step(ui::CellGrid::Step::Right);
            break;
        case VK_UP:
            grid->step(ui::CellGrid::Step::Up);
            break;
        case VK_DOWN:
            grid->step(ui::CellGrid::Step::Down);
            break;
        case VK_SPACE:
            grid->pressCursor();
            break;
        case VK_TAB:
            SetFocus(formWindow);
            break;
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

int main()
{
    // The program's own texts, as its entry hands them over.
    ui::Application::instance().setTexts(germanDesktopTexts());
    TForm1 game;
    form = &game;
    attachPeers(game);
    Cursor cursor;
    game.GroupBox3->cellGrid()->setObserver(&cursor);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW formClass {};
    formClass.lpfnWndProc = formProc;
    formClass.hInstance = instance;
    formClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    formClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    formClass.lpszClassName = L"TovrandelA11yHost";
    RegisterClassW(&formClass);
    // Copied for the instance and the cursor; procedure, brush and name are replaced before
    // registering.
    WNDCLASSW boardClass = formClass;
    boardClass.lpfnWndProc = boardProc;
    boardClass.hbrBackground = GetSysColorBrush(COLOR_HIGHLIGHT);
    boardClass.lpszClassName = L"TovrandelA11yHostBoard";
    RegisterClassW(&boardClass);

    formWindow = CreateWindowExW(0, formClass.lpszClassName, L"Form1", WS_OVERLAPPEDWINDOW,
        game.left(), game.top(), game.width(), game.height(), nullptr, nullptr, instance, nullptr);
    const ui::Control& board = *game.GroupBox3;
    // In client coordinates of the form's window, which holds for a board exactly one level below
    // the form's own children: 8 + 296 gives 304 for a panel at 8 and a board at 296.
    const POINT at = { board.parent()->left() + board.left(), board.parent()->top() + board.top() };
    boardWindow = CreateWindowExW(0, boardClass.lpszClassName, L"", WS_CHILD | WS_VISIBLE, at.x,
        at.y, board.width(), board.height(), formWindow, nullptr, instance, nullptr);

    ui::win32::FormAccessibility tree(formWindow, game, screenRectOf);
    // Set before the window is shown, so that the focus message which showing brings already
    // reaches the tree.
    access = &tree;
    ShowWindow(formWindow, SW_SHOW);
    UpdateWindow(formWindow);

    MSG msg;
    // Zero is WM_QUIT and -1 an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The tree is destroyed before the game, whose peers look at this pointer for as long as they
    // live.
    access = nullptr;
    return 0;
}
