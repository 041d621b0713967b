// Mouse, buttons, menu and closing through the real widgets.
#include "app/module_state.h"
#include "tests/qt/qt_fixture.h"
#include "ui/application.h"
#include "ui/qt/realise.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using qt_testing::QtWindowTest;

namespace {

// Sends mouse, key and menu input to the form's real Qt widgets and compares what the ui objects
// and the widgets then report. The board tests swap each cell's press handler for a recorder, so a
// press comes back as a cell tag, a button, modifiers and a position. The other tests keep the
// handlers the form came with and look at colours, texts, enabled states, dialogs, focus and
// geometry. The closing tests run the application's own event loop, so each way of closing has to
// be queued before the loop starts.
struct Press {
    int tag;
    ui::MouseButton button;
    ui::ShiftState shift;
    // Relative to the cell, not to GroupBox3: a press at 44,44 in the box arrives as 14,14 in cell
    // 0, whose corner is at 30,30.
    int x, y;
};

class BoardInputTest : public QtWindowTest {
protected:
    void SetUp() override
    {
        // Goes first, because the lines below already use the form and the cells.
        QtWindowTest::SetUp();
        // Every cell reports its press here instead of shooting.
        for (ui::Shape* cell : PlayerGrid)
            cell->onMouseDown = [this](ui::Control* sender, ui::MouseButton button,
                                    ui::ShiftState shift, int x, int y) {
                presses.push_back({ sender->tag(), button, shift, x, y });
            };
        // Enabled directly, without starting a game, since a disabled box passes no press on to
        // its cells.
        form->GroupBox3->setEnabled(true);
    }

    // The press reaches the cell while the button is still down.
    std::optional<Press> pressAt(QPoint p, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Earlier presses must go, or the counts below would include them.
        presses.clear();
        mousePress(*form->GroupBox3, p, button, modifiers);
        // Holds a copy taken before the release, so the result describes the press alone.
        std::optional<Press> seen;
        if (!presses.empty())
            seen = presses.back();
        // Two entries would mean that one press reached more than one cell.
        EXPECT_LE(presses.size(), 1u);
        mouseRelease(*form->GroupBox3, p, button);
        // The count must not have moved since the press: still 1 after a hit and still 0 after a
        // miss.
        EXPECT_EQ(presses.size(), seen ? 1u : 0u) << "the release must not press again";
        return seen;
    }

    std::vector<Press> presses;
};

TEST_F(BoardInputTest, APressReachesTheCellUnderThePointer)
{
    struct Case {
        QPoint at; // in GroupBox3
        int cell; // -1: nothing
    };
    // Cells are 15 pixels wide, start at 30 and run 45 to a row, so the tag is row * 45 + column.
    // For 500,400 the column is (500 - 30) / 15 = 31 and the row (400 - 30) / 15 = 24, rounded
    // down. The last column starts at 30 + 44 * 15 = 690 and ends at 704, which makes 705 the
    // first pixel outside.
    const std::vector<Case> cases = {
        { { 30, 30 }, 0 },
        { { 44, 44 }, 0 },
        { { 45, 30 }, 1 },
        { { 690, 30 }, 44 },
        { { 704, 44 }, 44 },
        { { 30, 690 }, 1980 },
        { { 44, 704 }, 1980 },
        { { 690, 690 }, 2024 },
        { { 704, 704 }, 2024 },
        { { 37, 52 }, 45 },
        { { 500, 400 }, 24 * 45 + 31 },
        { { 367, 367 }, 22 * 45 + 22 },
        // Outside the board and on the coordinate labels.
        { { 29, 29 }, -1 },
        { { 705, 400 }, -1 },
        { { 400, 705 }, -1 },
        { { 33, 18 }, -1 },
        { { 18, 33 }, -1 },
        { { 693, 18 }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x() << "," << c.at.y());
        const std::optional<Press> seen = pressAt(c.at);
        if (c.cell < 0) {
            EXPECT_FALSE(seen);
            continue;
        }
        // Leaves the test here on a missing press, because the lines below read the optional's
        // value.
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->tag, c.cell);
        EXPECT_EQ(seen->button, ui::MouseButton::Left);
        EXPECT_EQ(seen->x, c.at.x() - board::cellLeft(c.cell));
        EXPECT_EQ(seen->y, c.at.y() - board::cellTop(c.cell));
    }
}

TEST_F(BoardInputTest, ButtonsAndModifiersArriveAsPressed)
{
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        ui::MouseButton expected;
        ui::ShiftState shift;
    };
    const std::vector<Case> cases = {
        { Qt::LeftButton, Qt::NoModifier, ui::MouseButton::Left, ui::ShiftNone },
        { Qt::RightButton, Qt::NoModifier, ui::MouseButton::Right, ui::ShiftNone },
        { Qt::MiddleButton, Qt::NoModifier, ui::MouseButton::Middle, ui::ShiftNone },
        { Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, ui::MouseButton::Left,
            ui::ShiftState(ui::ShiftShift | ui::ShiftCtrl) },
        { Qt::RightButton, Qt::AltModifier, ui::MouseButton::Right, ui::ShiftAlt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.expected));
        // Column (67 - 30) / 15 = 2 in row 0, hence tag 2 for every button.
        const std::optional<Press> seen = pressAt({ 67, 37 }, c.button, c.modifiers);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->tag, 2);
        EXPECT_EQ(seen->button, c.expected);
        EXPECT_EQ(seen->shift, c.shift);
    }
}

TEST_F(BoardInputTest, ShotCellsAndADisabledBoardTakeNoPress)
{
    // Cell 0 covers 37,37, while 52,37 lies in cell 1, which must go on taking presses.
    PlayerGrid[0]->setEnabled(false);
    EXPECT_FALSE(pressAt({ 37, 37 }));
    EXPECT_TRUE(pressAt({ 52, 37 }));

    form->GroupBox3->setEnabled(false);
    // These points lie in cells 1, 2024 and 1012, which are themselves still enabled, so only the
    // box's state can hold the press back.
    for (QPoint p : { QPoint(52, 37), QPoint(704, 704), QPoint(367, 367) }) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        for (Qt::MouseButton b : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
            EXPECT_FALSE(pressAt(p, b));
    }
    form->GroupBox3->setEnabled(true);
    EXPECT_TRUE(pressAt({ 52, 37 }));
}

TEST_F(QtWindowTest, TheShotPaintsTheCellUnderThePointer)
{
    // The real handler, from the start button on.
    QTest::mouseClick(widget(*form->Button1), Qt::LeftButton);
    ASSERT_TRUE(form->GroupBox3->enabled());
    EXPECT_FALSE(widget(*form->Button1)->isEnabled());
    EXPECT_TRUE(widget(*form->GroupBox3)->isEnabled());

    // The checks come before the release, so they show that the shot falls on the press itself.
    mousePress(*form->GroupBox3, { 367, 367 });
    const ui::Shape& cell = *PlayerGrid[22 * 45 + 22];
    // The test does not fix the outcome of the shot, so either colour passes.
    EXPECT_TRUE(cell.brushColor() == ui::clGreen || cell.brushColor() == ui::clMaroon);
    EXPECT_FALSE(cell.enabled());
    EXPECT_EQ(form->Edit1->text(), "1");
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(*form->Edit1))->text(), "1");
    mouseRelease(*form->GroupBox3, { 367, 367 });
}

// Each way of closing ends the event loop, at once and without a question.
struct CloseCase {
    // Becomes part of the test's name, so it must be unique and use only letters and digits.
    const char* name;
    // Takes the base class because ClosingTest, which needs this struct as its parameter type, is
    // declared later.
    std::function<void(QtWindowTest&)> close;
};

// GoogleTest finds this by overload and prints the name instead of the struct's raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

// The using lines make these members public, so that the closing lambdas outside the class can
// reach them.
class ClosingTest : public QtWindowTest, public testing::WithParamInterface<CloseCase> {
public:
    using QtWindowTest::form;
    using QtWindowTest::widget;
    using QtWindowTest::window;
};

TEST_P(ClosingTest, EndsTheEventLoop)
{
    bool timedOut = false;
    // A zero timer fires only once events are processed, so the close happens inside run() and not
    // before it.
    QTimer::singleShot(0, [&] { GetParam().close(*this); });
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    ui::Application::instance().run();
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(form->isClosed());
    EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Qt, ClosingTest,
    testing::Values(CloseCase { "BitBtn1",
                        [](QtWindowTest& t) {
                            // The cast holds because the test body passes itself, and it is always
                            // a ClosingTest.
                            auto& c = static_cast<ClosingTest&>(t);
                            QTest::mouseClick(c.widget(*c.form->BitBtn1), Qt::LeftButton);
                        } },
        CloseCase { "Beenden",
            [](QtWindowTest& t) {
                qt_testing::actionOf(*static_cast<ClosingTest&>(t).form->Beenden1)->trigger();
            } },
        CloseCase { "CloseBox",
            [](QtWindowTest& t) {
                // Closes the native window behind the widget, which is closer to what the title
                // bar's close box does than calling close() on the widget.
                static_cast<ClosingTest&>(t).window->windowHandle()->close();
            } }),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(QtWindowTest, MenuCommandsFollowTheirItems)
{
    // The texts come out as UTF-8, so the literals with umlauts below must be compiled as UTF-8
    // too.
    auto texts = [](const QList<QAction*>& actions) {
        std::vector<std::string> out;
        for (const QAction* a : actions)
            out.push_back(a->text().toStdString());
        return out;
    };
    QAction* datei = qt_testing::actionOf(*form->Datei1);
    QAction* spiel = qt_testing::actionOf(*form->Spiel1);
    // The actions are tested before their menus, so a missing one ends the test instead of being
    // dereferenced.
    ASSERT_TRUE(datei && datei->menu() && spiel && spiel->menu());
    auto* bar = qobject_cast<QMainWindow*>(window)->menuBar();
    EXPECT_EQ(texts(bar->actions()), (std::vector<std::string> { "&Datei", "&Spiel" }));
    EXPECT_EQ(texts(datei->menu()->actions()),
        (std::vector<std::string> { "Öffnen...", "Speichern", "Speichern unter..." }));
    EXPECT_EQ(texts(spiel->menu()->actions()),
        (std::vector<std::string> { "Starten", "Zurücksetzen", "Beenden" }));
    for (QAction* a : datei->menu()->actions() + spiel->menu()->actions())
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();

    // "Starten" starts the game and disables itself; "Zurücksetzen" undoes it.
    QAction* starten = qt_testing::actionOf(*form->Starten1);
    // Triggering the action runs the command without opening the menu.
    starten->trigger();
    EXPECT_TRUE(form->GroupBox3->enabled());
    EXPECT_FALSE(starten->isEnabled());
    EXPECT_FALSE(widget(*form->Button1)->isEnabled());
    qt_testing::actionOf(*form->Zurcksetzen1)->trigger();
    EXPECT_FALSE(form->GroupBox3->enabled());
    EXPECT_TRUE(starten->isEnabled());
    EXPECT_TRUE(widget(*form->Button1)->isEnabled());
}

// The tool buttons run the file commands: each opens its dialog.
TEST_F(QtWindowTest, ToolButtonsOpenTheirDialogs)
{
    struct Case {
        ui::SpeedButton* button;
        QString title;
    };
    for (const Case& c : std::vector<Case> {
             { form->SpeedButton1, QStringLiteral("Öffnen") },
             { form->SpeedButton2, QStringLiteral("Speichern unter") },
         }) {
        SCOPED_TRACE(c.button->name());
        QString seen;
        // Set up before the click, because a modal dialog keeps mouseClick from returning until
        // Escape closes it. If no dialog came up, the title would stay empty and the comparison
        // fail.
        qt_testing::whenModal([&](QWidget* dialog) {
            seen = dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(widget(*c.button), Qt::LeftButton);
        EXPECT_EQ(seen, c.title);
    }
}

TEST_F(QtWindowTest, TabOrderFocusAndTooltips)
{
    // Qt reports a focus widget only while one of the application's windows is active.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* b1 = widget(*form->Button1);
    QWidget* b2 = widget(*form->Button2);
    QWidget* bit = widget(*form->BitBtn1);
    EXPECT_EQ(QApplication::focusWidget(), b1);
    // Nothing in the disabled boxes and no tool button takes the focus.
    for (QWidget* expected : { b2, bit, b1, b2 }) {
        // Each Tab goes to the widget the last one reached. Starting from b1, the third press
        // wraps back to it and the fourth shows the cycle repeating.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << QApplication::focusWidget()->metaObject()->className();
    }
    for (const ui::SpeedButton* b : { form->SpeedButton1, form->SpeedButton2 })
        EXPECT_EQ(widget(*b)->focusPolicy(), Qt::NoFocus);
    for (const ui::Control* c :
        std::vector<const ui::Control*> { form->Edit1, form->Edit5, form->Memo1 })
        EXPECT_FALSE(widget(*c)->isEnabled()) << c->name();

    EXPECT_EQ(widget(*form->SpeedButton1)->toolTip(), QStringLiteral("Datei öffnen"));
    EXPECT_EQ(widget(*form->SpeedButton2)->toolTip(), QStringLiteral("Speichern"));
    // The search goes through all nested widgets, so a tooltip that strays onto a container or a
    // child also fails.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w != widget(*form->SpeedButton1) && w != widget(*form->SpeedButton2)) {
            EXPECT_TRUE(w->toolTip().isEmpty()) << w->metaObject()->className();
        }
    }
}

TEST_F(QtWindowTest, WindowPlaceAndClientArea)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Form1"));
    // The frame includes the title bar and borders, so this is the window's outer corner.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(200, 146));
    QWidget* client = qt_testing::clientWidgetOf(*form);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->size(), QSize(1051, 762));
    auto* bar = qobject_cast<QMainWindow*>(window)->menuBar();
    // Compared with the bar's actual height, which depends on style and font.
    EXPECT_EQ(client->mapTo(window, QPoint(0, 0)), QPoint(0, bar->height()));
    // Nested places are relative to each container's own top-left.
    EXPECT_EQ(widget(*form->GroupBox3)->geometry(), QRect(296, 16, 721, 713));
    EXPECT_EQ(widget(*form->Edit5)->geometry(), QRect(144, 240, 105, 21));
    // The box sits at 296,16 in its parent, so its point 30,30 is at 326,46 there. The remaining
    // 8,8 is the parent's own offset within the client area.
    EXPECT_EQ(widget(*form->GroupBox3)->mapTo(client, QPoint(30, 30)), QPoint(334, 54));
    EXPECT_FALSE(widget(*form->Memo2)->isVisible());
}

} // namespace
