// The board from the keyboard: the tab stop, the keys, the cursor's frame.
#include "app/module_state.h"
#include "board/cell_index.h"
#include "runtime/random.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/game_state.h"
#include "ui/cell_grid.h"
#include "ui/input.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/style.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

using qt_testing::PaintRecorder;
using qt_testing::QtWindowTest;

namespace {

QRect cellRect(int k)
{
    return QRect(board::cellLeft(k), board::cellTop(k), board::kCellSize, board::kCellSize);
}

class KeyboardTest : public QtWindowTest {
protected:
    void SetUp() override
    {
        QtWindowTest::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        board = widget(*form->GroupBox3);
    }

    ui::CellGrid& grid() { return *form->GroupBox3->cellGrid(); }

    // A start with the mouse, after which no widget has the focus; or with
    // Space, after which the board has it.
    void start(bool byKey = false)
    {
        runtime::random::setClockForTesting([] { return 3; });
        if (byKey)
            QTest::keyClick(widget(*form->Button1), Qt::Key_Space);
        else
            QTest::mouseClick(widget(*form->Button1), Qt::LeftButton);
        settle();
        ASSERT_TRUE(form->GroupBox3->enabled());
    }

    // Tab from the focus widget, `n` times; the widgets it stopped at.
    std::vector<QWidget*> tabs(int n)
    {
        std::vector<QWidget*> seen;
        for (int i = 0; i < n; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.push_back(QApplication::focusWidget());
        }
        return seen;
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(board, Qt::Key(k), mods);
    }

    // The board as drawn, on a device of the given pixel ratio.
    QImage render(qreal ratio)
    {
        settle();
        QImage image(board->size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        board->render(&image);
        image.setDevicePixelRatio(1);
        return image;
    }

    QWidget* board = nullptr;
};

TEST_F(KeyboardTest, TheBoardIsATabStopOnlyWhileAGameRuns)
{
    QWidget* b1 = widget(*form->Button1);
    QWidget* b2 = widget(*form->Button2);
    QWidget* close = widget(*form->BitBtn1);
    ASSERT_EQ(QApplication::focusWidget(), b1);
    EXPECT_EQ(tabs(6), (std::vector<QWidget*> { b2, close, b1, b2, close, b1 }));

    start(true);
    // Started from the keyboard, the board took the focus from the start
    // button.
    EXPECT_EQ(QApplication::focusWidget(), board);
    EXPECT_EQ(tabs(4), (std::vector<QWidget*> { b2, close, board, b2 }));
    // With the start button enabled too, the board leads on to it.
    form->Button1->setEnabled(true);
    EXPECT_EQ(tabs(3), (std::vector<QWidget*> { close, board, b1 }));

    ui::sendClick(*form->Button2);
    EXPECT_EQ(tabs(4), (std::vector<QWidget*> { b2, close, b1, b2 }));
}

// Where the focus goes when "Spiel starten" disables itself: to the board
// after a key, so that the next Space shoots; nowhere after the mouse, so
// that Space and Return do nothing and the next Tab starts the cycle at its
// first enabled stop.
TEST_F(KeyboardTest, TheFocusAfterAStartFollowsHowItWasGiven)
{
    struct Case {
        const char* how;
        std::function<void(QWidget*)> press;
        bool toBoard;
    };
    const std::vector<Case> cases = {
        { "Space", [](QWidget* b) { QTest::keyClick(b, Qt::Key_Space); }, true },
        { "Return", [](QWidget* b) { QTest::keyClick(b, Qt::Key_Return); }, true },
        { "the mouse", [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); }, false },
    };
    runtime::random::setClockForTesting([] { return 3; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ui::sendClick(*form->Button2);
        QWidget* b1 = widget(*form->Button1);
        b1->setFocus(Qt::TabFocusReason);
        c.press(b1);
        settle();
        ASSERT_FALSE(form->Button1->enabled());
        if (c.toBoard) {
            EXPECT_EQ(window->focusWidget(), board);
            key(Qt::Key_Space);
            EXPECT_EQ(form->Edit1->caption(), "1") << "Space shoots the cell under the cursor";
            continue;
        }
        // Nothing that takes a key has it, nor gets it back with the window.
        EXPECT_EQ(window->focusWidget(), qt_testing::clientWidgetOf(*form));
        window->activateWindow();
        settle();
        EXPECT_EQ(window->focusWidget(), qt_testing::clientWidgetOf(*form));
        for (Qt::Key k : { Qt::Key_Space, Qt::Key_Return })
            QTest::keyClick(window, k);
        settle();
        EXPECT_FALSE(form->Label4->visible()) << "no key reset the game";
        QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget(), widget(*form->Button2));
    }
}

// After a start with the mouse nothing that takes a key has the focus, and
// nothing gets it when the window comes back to the front: not after a file
// dialog was cancelled, nor after another window was active.
TEST_F(KeyboardTest, NoButtonTakesTheFocusWhenTheWindowIsActiveAgain)
{
    struct Case {
        const char* how;
        std::function<void()> away;
    };
    const std::vector<Case> cases = {
        { "a file dialog cancelled",
            [this] {
                bool shown = false;
                qt_testing::whenModal([&shown](QWidget* box) {
                    shown = true;
                    QTest::keyClick(box, Qt::Key_Escape);
                });
                qt_testing::actionOf(*form->ffnen1)->trigger();
                settle();
                ASSERT_TRUE(shown);
            } },
        { "another window active",
            [] {
                QWidget other;
                other.show();
                other.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            } },
    };
    start();
    QWidget* client = qt_testing::clientWidgetOf(*form);
    ASSERT_EQ(window->focusWidget(), client);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.away();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), client);
        // Where the player's keys go.
        for (Qt::Key k : { Qt::Key_Space, Qt::Key_Return }) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window, k);
        }
        settle();
        EXPECT_FALSE(form->Label4->visible()) << "no key reset the game";
    }
}

// A button the mouse gave the focus shows no frame until the player
// presses a key; then it does, so Space and Return never press an unseen
// button.
TEST_F(KeyboardTest, AFocusedButtonShowsItsFrameOnceAKeyIsPressed)
{
    QWidget* b2 = widget(*form->Button2);
    QTest::mouseClick(b2, Qt::LeftButton);
    settle();
    ASSERT_EQ(window->focusWidget(), b2);
    auto picture = [b2] {
        settle();
        QImage image(b2->size(), QImage::Format_RGB32);
        b2->render(&image);
        return image;
    };
    const QImage unframed = picture();
    QTest::keyClick(window, Qt::Key_Shift);
    const QImage framed = picture();
    EXPECT_NE(framed, unframed);
    // The same frame as after a Tab.
    QTest::keyClick(b2, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(window->focusWidget(), b2);
    EXPECT_EQ(picture(), framed);
}

// Alt and a push button's access key press it where the focus is, without
// taking the focus there; a disabled button's key presses nothing, and the
// menu bar's keys stay the menu bar's.
TEST_F(KeyboardTest, AnAccessKeyPressesItsButtonAndLeavesTheFocus)
{
    int presses = 0;
    form->Button2->setCaption("Spiel &zurücksetzen");
    form->Button2->onClick = [&presses](ui::Control*) { ++presses; };
    QWidget* b1 = widget(*form->Button1);
    b1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b1, Qt::Key_Z, Qt::AltModifier);
    settle();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(window->focusWidget(), b1);

    form->Button2->setEnabled(false);
    QTest::keyClick(b1, Qt::Key_Z, Qt::AltModifier);
    settle();
    EXPECT_EQ(presses, 1) << "a disabled button takes no access key";
    EXPECT_EQ(window->focusWidget(), b1);
}

// A command from the keyboard that disables the focused button and only then
// enables the control it names: the focus ends there, as decided after the
// command; after the mouse it goes nowhere.
TEST_F(KeyboardTest, TheFocusGoesToTheNamedControlEnabledLaterInTheCommand)
{
    ui::Button* b2 = form->Button2;
    b2->setFocusAfterDisabling(form->GroupBox3);
    b2->onClick = [this, b2](ui::Control*) {
        b2->setEnabled(false);
        form->GroupBox3->setEnabled(true);
    };
    struct Case {
        const char* how;
        std::function<void(QWidget*)> press;
        QWidget* focusAfter;
    };
    const std::vector<Case> cases = {
        { "Return", [](QWidget* b) { QTest::keyClick(b, Qt::Key_Return); }, board },
        { "the mouse", [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); },
            qt_testing::clientWidgetOf(*form) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        form->GroupBox3->setEnabled(false);
        b2->setEnabled(true);
        widget(*b2)->setFocus(Qt::TabFocusReason);
        c.press(widget(*b2));
        settle();
        EXPECT_EQ(window->focusWidget(), c.focusAfter);
    }
}

// A menu's command counts as the mouse's, as on Windows: "Starten" chosen
// with the keys disables the focused start button and leaves no control
// focused, so that a key pressed next does nothing by surprise.
TEST_F(KeyboardTest, AMenuCommandLeavesNoControlFocused)
{
    runtime::random::setClockForTesting([] { return 3; });
    QWidget* b1 = widget(*form->Button1);
    b1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b1, Qt::Key_S, Qt::AltModifier);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+S opens the menu \"Spiel\"";
    menu->setActiveAction(qt_testing::actionOf(*form->Starten1));
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    ASSERT_FALSE(form->Button1->enabled());
    EXPECT_EQ(window->focusWidget(), qt_testing::clientWidgetOf(*form));
}

TEST_F(KeyboardTest, KeysMoveTheCursorAndShoot)
{
    start();
    board->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(board->hasFocus());
    ASSERT_EQ(grid().cursor(), 0);
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int cursor;
    };
    const std::vector<Case> cases = {
        { Qt::Key_Left, Qt::NoModifier, 0 },
        { Qt::Key_Up, Qt::NoModifier, 0 },
        { Qt::Key_Right, Qt::NoModifier, 1 },
        { Qt::Key_Down, Qt::NoModifier, 46 },
        { Qt::Key_Down, Qt::KeypadModifier, 91 },
        { Qt::Key_End, Qt::NoModifier, 134 },
        { Qt::Key_Right, Qt::NoModifier, 134 },
        { Qt::Key_Home, Qt::NoModifier, 90 },
        { Qt::Key_End, Qt::ControlModifier, 2024 },
        { Qt::Key_Down, Qt::NoModifier, 2024 },
        { Qt::Key_Right, Qt::NoModifier, 2024 },
        { Qt::Key_Home, Qt::ControlModifier, 0 },
        // Other combinations are not the board's.
        { Qt::Key_Right, Qt::ShiftModifier, 0 },
        { Qt::Key_Right, Qt::AltModifier, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mods " << c.mods);
        key(c.key, c.mods);
        EXPECT_EQ(grid().cursor(), c.cursor);
    }
    EXPECT_EQ(form->Edit1->text(), "0");

    // Space, Return and Enter shoot; a shot cell takes no second shot.
    struct Shot {
        int key;
        Qt::KeyboardModifiers mods;
        int cell;
        const char* shots;
        bool shotCell;
    };
    const std::vector<Shot> shots = {
        { Qt::Key_Space, Qt::NoModifier, 0, "1", true },
        { Qt::Key_Space, Qt::NoModifier, 0, "1", true },
        { Qt::Key_Return, Qt::NoModifier, 1, "2", true },
        { Qt::Key_Enter, Qt::KeypadModifier, 2, "3", true },
        { Qt::Key_Space, Qt::ControlModifier, 3, "3", false },
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " on cell " << s.cell);
        grid().moveTo(s.cell);
        key(s.key, s.mods);
        EXPECT_EQ(form->Edit1->text(), s.shots);
        EXPECT_EQ(PlayerGrid[s.cell]->brushColor() != ui::clHighlight, s.shotCell);
    }
}

TEST_F(KeyboardTest, AMousePressMovesTheCursorButTakesNoFocus)
{
    start();
    QWidget* before = QApplication::focusWidget();
    const QPoint p = cellRect(500).center();
    mousePress(*form->GroupBox3, p);
    mouseRelease(*form->GroupBox3, p);
    EXPECT_EQ(grid().cursor(), 500);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_FALSE(board->hasFocus());
}

// At 1, 1.5 and 2 device pixels to the pixel, with the focus the cursor's
// cell gets a white and a black ring inside its fill, whatever its colour,
// and nothing else changes; without the focus nothing is drawn.
// At every scale, and zoomed as on small screens or by the zoom keys.
TEST_F(KeyboardTest, TheCursorFrameStaysInsideItsCell)
{
    start();
    const std::vector<std::pair<int, ui::Color>> cells
        = { { 0, ui::clHighlight }, { 44, ui::clGreen }, { 1012, ui::clMaroon },
              { 1980, ui::clWindowFrame }, { 2024, ui::clBlack } };
    for (const auto& [k, colour] : cells)
        PlayerGrid[k]->setBrushColor(colour);
    auto& peer = *dynamic_cast<ui::qt::FormPeer*>(form->peer());
    const ui::ZoomRange range = form->zoomRange();
    for (const int n : { 15, range.smallestCell, range.largestCell }) {
        const ui::qt::Zoom zoom(range, n);
        peer.setZoom(zoom);
        peer.resizeWindow();
        for (const qreal ratio : { 1.0, 1.5, 2.0 }) {
            // The frame's rings are as wide as a pixel of the zoomed layout,
            // rounded.
            const int s = std::max(1, qRound(zoom.factor() * ratio));
            for (const auto& [k, colour] : cells) {
                SCOPED_TRACE(testing::Message()
                    << "cell " << k << " at " << ratio << ", " << n << " pixels a cell");
                grid().moveTo(k);
                widget(*form->Button2)->setFocus();
                const QImage plain = render(ratio);
                board->setFocus(Qt::TabFocusReason);
                const QImage framed = render(ratio);
                // Inside the cell's outline: each edge of the cell rounded to
                // a device pixel, and half of the line between two cells.
                const QRect cell = ui::qt::toPixels(zoom, cellRect(k));
                const int line = std::max(2, qRound(2 * zoom.factor() * ratio));
                const QRect fill(QPoint(qRound(cell.left() * ratio) + line / 2,
                                     qRound(cell.top() * ratio) + line / 2),
                    QPoint(qRound((cell.left() + n) * ratio) - 1 - (line - line / 2),
                        qRound((cell.top() + n) * ratio) - 1 - (line - line / 2)));
                int changed = 0;
                for (int y = 0; y < plain.height(); ++y)
                    for (int x = 0; x < plain.width(); ++x)
                        if (plain.pixel(x, y) != framed.pixel(x, y)) {
                            ++changed;
                            ASSERT_TRUE(fill.contains(x, y)) << x << "," << y;
                        }
                EXPECT_GT(changed, 0);
                const QRgb fillColour = ui::qt::resolveColor(colour).rgb();
                EXPECT_EQ(plain.pixel(fill.center()), fillColour);
                EXPECT_EQ(framed.pixel(fill.center()), fillColour);
                EXPECT_EQ(framed.pixel(fill.topLeft()), qRgb(255, 255, 255));
                EXPECT_EQ(framed.pixel(fill.bottomRight()), qRgb(255, 255, 255));
                EXPECT_EQ(framed.pixel(fill.topLeft() + QPoint(s, s)), qRgb(0, 0, 0));
                EXPECT_EQ(framed.pixel(fill.topLeft() + QPoint(2 * s, 2 * s)), fillColour);
                EXPECT_EQ(framed.pixel(fill.topLeft() - QPoint(1, 1)), qRgb(0, 0, 0));
            }
        }
    }
}

TEST_F(KeyboardTest, ACursorMoveRepaintsTheOldAndTheNewCell)
{
    start();
    struct Case {
        const char* name;
        std::function<void()> change;
        QRegion expected; // on the board, which alone may be painted
    };
    const std::vector<Case> cases = {
        { "focus in", [this] { board->setFocus(Qt::TabFocusReason); }, QRegion(cellRect(0)) },
        { "right", [this] { key(Qt::Key_Right); }, QRegion(cellRect(0)) + cellRect(1) },
        { "corner", [this] { key(Qt::Key_End, Qt::ControlModifier); },
            QRegion(cellRect(1)) + cellRect(2024) },
        { "edge", [this] { key(Qt::Key_Down); }, QRegion() },
        { "focus out", [this] { widget(*form->Button2)->setFocus(); }, QRegion(cellRect(2024)) },
        { "unfocused move", [this] { grid().moveTo(7); }, QRegion() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        PaintRecorder recorder(window);
        c.change();
        settle();
        const QRegion painted = recorder.painted[board];
        EXPECT_EQ(painted, c.expected);
    }
}

} // namespace

// The menus' keys in every phase: the highlight visits greyed items, so the
// same keys reach the same item; Return on a greyed "Starten" runs nothing,
// and one Down more reaches "Zurücksetzen", never "Beenden".
TEST_F(KeyboardTest, MenuKeysReachTheSameItemInEveryPhase)
{
    auto open = [&](Qt::Key title) {
        QTest::keyClick(window, title, Qt::AltModifier);
        settle();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    auto check = [&](const char* phase) {
        struct Menu {
            Qt::Key key;
            std::vector<const ui::MenuItem*> items;
        };
        const Menu menus[] = {
            { Qt::Key_D, { form->ffnen1, form->Speichern1, form->Speichernunter1 } },
            { Qt::Key_S, { form->Starten1, form->Zurcksetzen1, form->Beenden1 } },
        };
        for (const Menu& m : menus)
            for (std::size_t downs = 0; downs < 4; ++downs) {
                QMenu* menu = open(m.key);
                ASSERT_NE(menu, nullptr) << phase;
                for (std::size_t i = 0; i < downs; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                EXPECT_EQ(
                    menu->activeAction(), qt_testing::actionOf(*m.items[downs % m.items.size()]))
                    << phase << ", " << downs << " times Down";
                QTest::keyClick(menu, Qt::Key_Escape);
                QTest::keyClick(window, Qt::Key_Escape);
                settle();
            }
    };
    check("before a start");
    start();
    check("during a game");

    // Return on the greyed "Starten" runs nothing and closes the menu, as
    // the native menus of Windows do; the next Alt+S opens it afresh.
    const testing_support::GameState before = testing_support::captureState(*form);
    QMenu* menu = open(Qt::Key_S);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(testing_support::isInState(*form, before));
    menu = open(Qt::Key_S);
    ASSERT_NE(menu, nullptr) << "Alt+S after Return on a greyed item";
    EXPECT_EQ(menu->activeAction(), qt_testing::actionOf(*form->Starten1));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_Escape);
    settle();

    // The game to its end: every ship's cells shot.
    for (int k = 0; k < board::kCellCount; ++k)
        if (FleetGrid[k]->brushColor() != ui::clBlack)
            ui::sendMouseDown(*form->GroupBox3, ui::MouseButton::Left, ui::ShiftNone,
                board::cellLeft(k) + 5, board::cellTop(k) + 5);
    ASSERT_EQ(form->Edit5->text(), "0");
    check("after the end");

    menu = open(Qt::Key_S);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->isClosed());
    EXPECT_TRUE(form->Button1->enabled()) << "the reset ran";
}
