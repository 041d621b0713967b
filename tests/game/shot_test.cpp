/*
 * Presses cells on the real form and checks what a shot leaves in the two grids, the labels, the
 * counters and the globals LastShot, FleetShot and ShipAfloat. ShotTest paints two ships by hand,
 * so hits, misses and sinkings fall on known cells, while WholeGameTest shoots at fleets placed by
 * startGame until no cell is left. Where a press must change nothing, the state captured before it
 * is compared with the state after it. Tests with several cases rebuild the form for each one by
 * calling TearDown and then SetUp.
 */
#include "app/module_state.h"
#include "board/colors.h"
#include "runtime/random.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "ui/input.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

using testing_support::captureState;
using testing_support::GameFixture;
using ui::MouseButton;

namespace {

// A running game with a fleet of our choosing: one submarine of yellow at
// rows 1-2, columns 1-4, one of red at rows 10-11, columns 10-13.
constexpr int kYellow[] = { 46, 47, 48, 49, 91, 92, 93, 94 };
constexpr int kRed[] = { 460, 461, 462, 463, 505, 506, 507, 508 };
constexpr int kWater = 1000;
constexpr int kOtherWater = 1500;

class ShotTest : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        form->GroupBox3->setEnabled(true);
        form->Button1->setEnabled(false);
        form->Label4->hide();
        for (int k : kYellow)
            FleetGrid[k]->setBrushColor(ui::clYellow);
        for (int k : kRed)
            FleetGrid[k]->setBrushColor(ui::clRed);
        // Only the two painted ships are marked here. Edit5 still starts at "10", so a test that
        // needs the number of ships really on the board sets it itself.
        ShipAfloat[0] = 1; // yellow
        ShipAfloat[4] = 1; // red
    }

    void shoot(std::initializer_list<int> cells)
    {
        for (int k : cells)
            ASSERT_TRUE(press(k)) << "cell " << k;
    }
};

TEST_F(ShotTest, InputThatIsNoShotChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(ShotTest&)> before;
        int cell;
        MouseButton button;
    };
    const std::vector<Case> cases = {
        { "right button", {}, kYellow[0], MouseButton::Right },
        { "middle button", {}, kWater, MouseButton::Middle },
        { "a cell already shot", [](ShotTest& t) { t.shoot({ kWater }); }, kWater,
            MouseButton::Left },
        { "the board disabled", [](ShotTest& t) { t.form->GroupBox3->setEnabled(false); },
            kYellow[0], MouseButton::Left },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        form->Label5->show(); // a right press must not even hide it
        if (c.before)
            c.before(*this);
        const auto before = captureState(*form);
        // The return value is left unchecked, as some of these presses cannot reach an enabled
        // cell; what counts is the state.
        press(c.cell, c.button);
        EXPECT_EQ(captureState(*form), before);
        EXPECT_TRUE(desktop.errors.empty());
    }
}

// The latest shot has colours of its own, clGreen with clGray for a hit and clMaroon for a miss.
// The next shot settles them to clWindowFrame with clBlack, or to clBlack. After three shots the
// counters read 1 hit + 2 misses = 3, and 2,025 - 3 = 2,022 fields are left.
TEST_F(ShotTest, HitAndMissPaintCountAndSettleAtTheNextShot)
{
    shoot({ kYellow[0] });
    EXPECT_EQ(PlayerGrid[kYellow[0]]->brushColor(), ui::clGreen);
    EXPECT_FALSE(PlayerGrid[kYellow[0]]->enabled());
    EXPECT_EQ(FleetGrid[kYellow[0]]->brushColor(), ui::clGray);
    EXPECT_TRUE(form->Label1->visible());
    EXPECT_FALSE(form->Label2->visible());
    EXPECT_EQ(form->Edit2->text(), "1");
    EXPECT_EQ(form->Edit1->text(), "1");
    EXPECT_EQ(form->Edit6->text(), "2024");
    EXPECT_EQ(LastShot, kYellow[0]);
    EXPECT_EQ(FleetShot, kYellow[0]);

    shoot({ kWater });
    EXPECT_EQ(PlayerGrid[kYellow[0]]->brushColor(), ui::clWindowFrame);
    EXPECT_EQ(FleetGrid[kYellow[0]]->brushColor(), ui::clBlack);
    EXPECT_EQ(PlayerGrid[kWater]->brushColor(), ui::clMaroon);
    EXPECT_FALSE(form->Label1->visible());
    EXPECT_TRUE(form->Label2->visible());
    EXPECT_EQ(form->Edit3->text(), "1");

    shoot({ kOtherWater });
    EXPECT_EQ(PlayerGrid[kWater]->brushColor(), ui::clBlack);
    EXPECT_FALSE(PlayerGrid[kWater]->enabled());
    EXPECT_EQ(form->Edit1->text(), "3");
    EXPECT_EQ(form->Edit6->text(), "2022");
    EXPECT_EQ(form->Edit2->text(), "1");
    EXPECT_EQ(form->Edit3->text(), "2");
}

TEST_F(ShotTest, FirstShotAfterResetSettlesNothing)
{
    shoot({ kYellow[0] }); // the old game's last shot is a hit
    ui::sendClick(*form->Button2);
    // The board is enabled by hand, not by a new start, so no fleet is placed and kWater is sure
    // to be a miss. Had the old hit been settled, its cell would now be clWindowFrame.
    form->GroupBox3->setEnabled(true);
    shoot({ kWater });
    EXPECT_EQ(PlayerGrid[kYellow[0]]->brushColor(), ui::clHighlight);
    EXPECT_TRUE(PlayerGrid[kYellow[0]]->enabled());
    EXPECT_EQ(FleetGrid[kYellow[0]]->brushColor(), ui::clBlack);
    EXPECT_EQ(PlayerGrid[kWater]->brushColor(), ui::clMaroon);
}

TEST_F(ShotTest, SinkingIsReportedInTheShotOnTheLastIntactCellOnly)
{
    // Yellow has eight cells, so seven hits leave one intact and must not report anything.
    for (int i = 0; i < 7; ++i) {
        shoot({ kYellow[i] });
        EXPECT_FALSE(form->Label5->visible()) << "after hit " << i;
        EXPECT_EQ(form->Edit4->text(), "0");
    }
    shoot({ kYellow[7] });
    EXPECT_TRUE(form->Label5->visible());
    EXPECT_TRUE(form->Label1->visible());
    EXPECT_EQ(form->Edit4->text(), "1");
    EXPECT_EQ(form->Edit5->text(), "9");
    EXPECT_EQ(ShipAfloat[0], 0);
    EXPECT_EQ(ShipAfloat[4], 1);

    // Yellow has no intact cell during these shots either, yet it must not be counted a second
    // time.
    shoot({ kWater, kOtherWater });
    EXPECT_FALSE(form->Label5->visible());
    EXPECT_EQ(form->Edit4->text(), "1");
    EXPECT_EQ(form->Edit5->text(), "9");
}

TEST_F(ShotTest, ShotAfterTheLastSinkingShowsTheFleetDestroyedAndIsAMiss)
{
    // Two sinkings bring this to "0", but Label3 waits for the shot after them. That shot is the
    // 17th, after 8 + 8 hits, and leaves 2,025 - 17 = 2,008 fields.
    form->Edit5->setText("2"); // two ships on this board
    for (int k : kYellow)
        shoot({ k });
    for (int k : kRed)
        shoot({ k });
    EXPECT_EQ(form->Edit5->text(), "0");
    EXPECT_TRUE(form->Label5->visible());
    EXPECT_FALSE(form->Label3->visible());

    shoot({ kWater });
    EXPECT_TRUE(form->Label3->visible());
    EXPECT_FALSE(form->Label5->visible());
    EXPECT_TRUE(form->Label2->visible());
    EXPECT_EQ(form->Edit3->text(), "1");
    EXPECT_EQ(form->Edit1->text(), "17");
    EXPECT_EQ(form->Edit6->text(), "2008");
    EXPECT_TRUE(form->GroupBox3->enabled());
}

// A shot has to check every counter it will change before it touches the board. The cases with
// kYellow[7] sink the ship and so need Edit4 and Edit5 as well; those with kWater need only the
// counters of a miss.
TEST_F(ShotTest, CounterThatCannotBeUpdatedStopsTheShotBeforeAnyChange)
{
    struct Case {
        // A pointer to the form's member, not to an edit field, because each case gets a new form.
        ui::Edit* TForm1::*counter;
        const char* text;
        int cell;
        // Empty: the conversion error for the text.
        std::string message;
    };
    // A counter at the 32-bit limit holds a number, and is told apart.
    const auto atLimit = [](const char* name, const char* value) {
        return std::string("Der Zähler „") + name + "“ steht bei " + value
            + " und kann nicht weiter zählen.";
    };
    // Edit5 and Edit6 count down, so their limit is the lowest 32-bit number; the others count up
    // to the highest. "2147483648" is already too large to be read and gives the conversion error,
    // while "+2147483647" is read and named in the message without its sign.
    const std::vector<Case> cases = {
        { &TForm1::Edit2, "abc", kYellow[7], "" },
        { &TForm1::Edit3, "", kWater, "" },
        { &TForm1::Edit3, "1.5", kWater, "" },
        { &TForm1::Edit1, " 3", kWater, "" },
        { &TForm1::Edit4, "zehn", kYellow[7], "" },
        { &TForm1::Edit5, "0x9", kYellow[7], "" },
        { &TForm1::Edit1, "2147483648", kWater, "" },
        { &TForm1::Edit1, "2147483647", kWater, atLimit("Versuche insgesamt", "2147483647") },
        { &TForm1::Edit2, "+2147483647", kYellow[7], atLimit("Treffer", "2147483647") },
        { &TForm1::Edit3, "2147483647", kWater, atLimit("Daneben", "2147483647") },
        { &TForm1::Edit6, "-2147483648", kYellow[7], atLimit("restliche Felder", "-2147483648") },
        { &TForm1::Edit4, "2147483647", kYellow[7], atLimit("Schiffe versenkt", "2147483647") },
        { &TForm1::Edit5, "-2147483648", kYellow[7],
            atLimit("noch fehlende Schiffe", "-2147483648") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        TearDown();
        SetUp();
        // These hits come before the bad text is set, as it could stop them too.
        for (int i = 0; i < 7; ++i)
            shoot({ kYellow[i] }); // the next hit on yellow sinks it
        (form.get()->*c.counter)->setText(c.text);
        form->Label5->show();
        const auto before = captureState(*form);
        desktop.errors.clear();
        // The press itself still succeeds, since the cell is enabled; only the shot behind it is
        // refused.
        shoot({ c.cell });
        EXPECT_EQ(captureState(*form), before);
        ASSERT_EQ(desktop.errors.size(), 1u);
        EXPECT_EQ(desktop.errors[0],
            c.message.empty() ? std::string("'") + c.text + "' ist kein gültiger Integerwert."
                              : c.message);
    }
}

TEST_F(ShotTest, BadSinkingCountersDoNotStopAShotThatSinksNothing)
{
    // The text would stop a sinking, but neither of these shots sinks a ship, so Edit4 is not
    // needed and keeps it.
    form->Edit4->setText("x");
    shoot({ kYellow[0], kWater });
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_EQ(form->Edit1->text(), "2");
    EXPECT_EQ(form->Edit4->text(), "x");
}

TEST_F(ShotTest, CountersAcceptLeadingZerosAndSigns)
{
    // The new values are written back as plain numbers, without the zeros or the sign.
    form->Edit1->setText("007");
    form->Edit6->setText("+5");
    shoot({ kWater });
    EXPECT_EQ(form->Edit1->text(), "8");
    EXPECT_EQ(form->Edit6->text(), "4");
}

// Whole games through the real form: every cell shot in a random order, the
// board's invariants and the counters' arithmetic checked after every shot.
class WholeGameTest : public GameFixture { };

int count(const std::array<ui::Shape*, board::kCellCount>& grid, ui::Color c)
{
    return int(std::count_if(
        grid.begin(), grid.end(), [c](const ui::Shape* s) { return s->brushColor() == c; }));
}

// Holds after any shot of a started game. It returns void because ASSERT needs that, and a failure
// ends only this check, not the game that called it.
void expectInvariants(const TForm1& form, int shots)
{
    for (int k = 0; k < board::kCellCount; ++k) {
        const ui::Color p = PlayerGrid[k]->brushColor();
        ASSERT_EQ(PlayerGrid[k]->enabled(), p == ui::clHighlight) << "cell " << k;
        ASSERT_NE(std::find(board::kPlayerColors.begin(), board::kPlayerColors.end(), p),
            board::kPlayerColors.end());
        ASSERT_NE(std::find(board::kFleetColors.begin(), board::kFleetColors.end(),
                      FleetGrid[k]->brushColor()),
            board::kFleetColors.end());
    }
    // Only the latest shot may be unsettled, so at most one cell in each grid shows its colour.
    ASSERT_LE(count(PlayerGrid, ui::clGreen) + count(PlayerGrid, ui::clMaroon), 1);
    ASSERT_LE(count(FleetGrid, ui::clGray), 1);
    const int hits = std::stoi(form.Edit2->text());
    const int misses = std::stoi(form.Edit3->text());
    ASSERT_EQ(std::stoi(form.Edit1->text()), shots);
    ASSERT_EQ(hits + misses, shots);
    ASSERT_EQ(shots + std::stoi(form.Edit6->text()), board::kCellCount);
    ASSERT_EQ(std::stoi(form.Edit4->text()) + std::stoi(form.Edit5->text()), 10);
}

TEST_F(WholeGameTest, EveryCellShotInRandomOrder)
{
    for (std::uint64_t seed : { 1u, 2u, 3u }) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        startGame(seed);
        std::vector<int> order(board::kCellCount);
        std::iota(order.begin(), order.end(), 0);
        // Seeding again after startGame makes the order independent of how many numbers the
        // placement drew. The loop is a Fisher-Yates shuffle, so every cell stays in the order
        // exactly once and each press finds its cell enabled.
        runtime::random::seed(seed * 7919);
        for (int i = board::kCellCount - 1; i > 0; --i)
            std::swap(order[i], order[runtime::random::below(i + 1)]);

        int shots = 0;
        int sinkings = 0;
        for (int k : order) {
            const std::string sunkBefore = form->Edit4->text();
            ASSERT_TRUE(press(k));
            ++shots;
            // A changed count marks the sinking shot, and the label has to appear in that same
            // shot.
            if (form->Edit4->text() != sunkBefore) {
                ++sinkings;
                ASSERT_TRUE(form->Label5->visible());
            }
            expectInvariants(*form, shots);
        }
        // Ten ships with 32 + 36 + 32 + 20 = 120 cells, whatever the seed.
        EXPECT_EQ(sinkings, 10);
        EXPECT_EQ(form->Edit2->text(), "120");
        EXPECT_EQ(form->Edit6->text(), "0");
        EXPECT_EQ(form->Edit5->text(), "0");
        for (const ui::Shape* cell : PlayerGrid)
            EXPECT_FALSE(cell->enabled());
        EXPECT_TRUE(desktop.errors.empty());
    }
}

} // namespace
