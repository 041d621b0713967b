// The focus and the keys of a window, as every back end takes them.
#include "ui/application.h"
#include "ui/button.h"
#include "ui/cell_grid.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"
#include "ui/keyboard.h"
#include "ui/panel.h"
#include "ui/shape.h"
#include "ui/speed_button.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ui {

// Readable in a failure.
void PrintTo(const KeyAction& a, std::ostream* os)
{
    *os << "{kind " << int(a.kind) << ", control " << (a.control ? a.control->caption() : "none")
        << ", step " << int(a.step) << ", zoom " << int(a.zoom) << "}";
}

} // namespace ui

namespace {

using Kind = ui::KeyAction::Kind;
using Step = ui::CellGrid::Step;

// These helpers name just the fields a case is about; the others keep the defaults of KeyPress, so
// no modifier is set by accident.
ui::KeyPress press(ui::Key key)
{
    return { .key = key };
}
ui::KeyPress shifted(ui::Key key)
{
    return { .key = key, .shift = true };
}
ui::KeyPress withCtrl(ui::Key key, bool keypad = false)
{
    return { .key = key, .ctrl = true, .keypad = keypad };
}
// Alt with a letter is matched by the character typed and not by a key code, which is what lets
// umlauts work as mnemonics.
ui::KeyPress withAlt(char32_t c)
{
    return { .character = c, .alt = true };
}
ui::KeyPress repeated(ui::Key key)
{
    return { .key = key, .autoRepeat = true };
}

// A small window: a panel without a tab order, made first, holding push
// buttons, a tool button, a disabled and a hidden button; then a box with a
// cell grid and a button of its own, first in the tab order. Its stops:
// the grid, the box's button, then the panel's buttons.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::instance().setDesktop(&desktop);
        panel = form.make<ui::Panel>(&form);
        start = button(panel, "&Start", 0);
        again = button(panel, "&Neu", 1);
        tool = form.make<ui::SpeedButton>(panel);
        tool->setCaption("&Werkzeug");
        // The tool button has a place in the order, but it is neither a focus stop nor a tab
        // place: its type does not take the focus.
        tool->setTabOrder(2);
        off = button(panel, "&Aus", 3);
        off->setEnabled(false);
        hidden = button(panel, "&Versteckt", 4);
        hidden->setVisible(false);
        change = button(panel, "&Ändern", 5);
        closing = button(panel, "S&chließen", 6);
        // A tab order of -1 leaves the button out of focusStops and tabPlaces alike, while the
        // disabled and the hidden button are still tab places.
        untabbed = button(panel, "&Ohne", -1);

        box = form.make<ui::GroupBox>(&form);
        box->setTabOrder(0);
        std::vector<ui::Control*> cells;
        for (int k = 0; k < 6; ++k) {
            auto* cell = form.make<ui::Shape>(box);
            // Six cells in two rows of three: cell 4 lies at column 1, row 1, so at 10, 10.
            cell->setBounds({ 10 * (k % 3), 10 * (k / 3), 10, 10 });
            cell->setTag(k);
            cell->onMouseDown = [this](ui::Control* c, ui::MouseButton, ui::ShiftState, int, int) {
                log.push_back("cell " + std::to_string(c->tag()));
            };
            cells.push_back(cell);
        }
        // The box owns the grid, and having one is what makes it a focus stop; a group box without
        // a grid is passed over. The 3 is the number of columns and has to match the bounds set
        // above.
        box->setCellGrid(std::make_unique<ui::CellGrid>(*box, cells, 3));
        inBox = button(box, "&Innen", 0);
    }
    void TearDown() override { ui::Application::instance().setDesktop(nullptr); }

    ui::Button* button(ui::Control* parent, const char* caption, int tabOrder)
    {
        auto* b = form.make<ui::Button>(parent);
        b->setCaption(caption);
        b->setTabOrder(tabOrder);
        // The handler keeps the pointer and not a copy of the text. That works because the
        // captions passed in are string literals; a temporary string's buffer would be gone by the
        // time of the click.
        b->onClick = [this, caption](ui::Control*) { log.push_back(caption); };
        return b;
    }

    // Does what a back end does with each action.
    void key(const ui::KeyPress& k)
    {
        // keyAction decides and this method carries the decision out on the fixture's focus, so a
        // test can send several keys in a row and then read focus and log.
        const ui::KeyAction a = ui::keyAction(form, focus, k);
        switch (a.kind) {
        // Both do nothing here. They differ for a back end: a swallowed key is used up, while the
        // other is left to whoever else wants it, such as the menu.
        case Kind::None:
        case Kind::Swallow:
            break;
        case Kind::Focus:
            focus = a.control;
            break;
        case Kind::Press:
            // The press goes through click as keyboard input, so a button that disables itself
            // hands the focus on instead of dropping it.
            click(*a.control, ui::InputSource::Keyboard);
            break;
        case Kind::GridStep:
            a.control->cellGrid()->step(a.step);
            break;
        case Kind::PressCell:
            a.control->cellGrid()->pressCursor();
            break;
        case Kind::Zoom:
            log.push_back("zoom");
            break;
        }
    }

    void click(ui::Control& c, ui::InputSource by)
    {
        // The stops have to be listed before the click. Its handler may disable the control, which
        // then has no place in a new list from which to go on.
        const std::vector<ui::Control*> before = ui::focusStops(form);
        // This too is read before the handler runs. No focus at all counts as having had it, so
        // Alt and a letter pressed with nothing focused can still lead to a new stop.
        const bool hadFocus = focus == &c || focus == nullptr;
        ui::sendClick(c);
        // A control that stays enabled keeps the focus, and one disabled while another control had
        // the focus does not move it.
        if (!c.enabled() && hadFocus)
            focus = ui::focusAfterDisabled(form, c, before, by);
    }

    ui::HeadlessDesktop desktop;
    ui::Form form;
    ui::Panel* panel = nullptr;
    ui::Button* start = nullptr;
    ui::Button* again = nullptr;
    ui::SpeedButton* tool = nullptr;
    ui::Button* off = nullptr;
    ui::Button* hidden = nullptr;
    ui::Button* change = nullptr;
    ui::Button* closing = nullptr;
    ui::Button* untabbed = nullptr;
    ui::GroupBox* box = nullptr;
    ui::Button* inBox = nullptr;
    // Null means that no control has the focus.
    ui::Control* focus = nullptr;
    // Captions of clicked buttons, "cell" with its tag for pressed cells, and "zoom", in the order
    // they happened.
    std::vector<std::string> log;
};

TEST_F(KeyboardTest, TabStopsInTabOrderAtReachableControlsThatTakeTheFocus)
{
    // The box leads because its order is 0 and the panel has none, although the panel was made
    // first. Inside each container the children follow their own order, so again with 1 comes
    // before change with 5.
    const std::vector<ui::Control*> cycle { box, inBox, start, again, change, closing };
    EXPECT_EQ(ui::focusStops(form), cycle);
    // The places a focus chain mirrors hold the unreachable ones too.
    EXPECT_EQ(ui::tabPlaces(form),
        (std::vector<ui::Control*> { box, inBox, start, again, off, hidden, change, closing }));

    // The loop runs one step past the end to show the wrap: with six stops the seventh Tab has i =
    // 6, and 6 % 6 = 0 is the box again.
    for (std::size_t i = 0; i <= cycle.size(); ++i) {
        key(press(ui::Key::Tab));
        EXPECT_EQ(focus, cycle[i % cycle.size()]) << "Tab " << i + 1;
    }
    // The backward round starts without a focus as well, so its first step has to land on the last
    // stop.
    focus = nullptr;
    for (std::size_t i = 0; i <= cycle.size(); ++i) {
        key(shifted(ui::Key::Tab));
        // Counts down from the end: i = 0 gives index 5, i = 5 gives index 0, and i = 6 wraps to
        // index 5.
        EXPECT_EQ(focus, cycle[cycle.size() - 1 - i % cycle.size()]) << "Shift+Tab " << i + 1;
    }

    // A grid in a disabled box is no stop, nor is anything inside it; nor
    // is a box that has no grid.
    box->setEnabled(false);
    EXPECT_EQ(ui::focusStops(form), (std::vector<ui::Control*> { start, again, change, closing }));
    box->setEnabled(true);
    auto* plain = form.make<ui::GroupBox>(&form);
    plain->setTabOrder(1);
    EXPECT_EQ(ui::focusStops(form), cycle);

    // With nothing to stop at, Tab is taken and goes nowhere.
    ui::Form empty;
    // Tab is used up even here, unlike Ctrl+Tab, which is left alone.
    EXPECT_EQ(ui::keyAction(empty, nullptr, press(ui::Key::Tab)).kind, Kind::Swallow);
}

// The rows ask for the action without carrying it out, so neither the grid's cursor nor the focus
// passes from one row to the next.
TEST_F(KeyboardTest, EachKeyDoesWhatTheFocusAsksFor)
{
    struct Case {
        const char* what;
        ui::Control* focused;
        ui::KeyPress key;
        ui::KeyAction action;
    };
    // Auto-repeat counts differently by key: a held Return on a button is swallowed, so one long
    // press clicks once, while a held arrow goes on stepping through the grid. Modifiers are as
    // strict: Ctrl changes Home from the row's start to the first cell, but Ctrl with an arrow
    // gives no step.
    const Case cases[] = {
        { "Tab from a control off the cycle", untabbed, press(ui::Key::Tab), { Kind::Focus, box } },
        { "Ctrl+Tab", start, withCtrl(ui::Key::Tab), {} },
        { "Alt+Tab", start, { .key = ui::Key::Tab, .alt = true }, {} },
        { "Return on a push button", again, press(ui::Key::Return), { Kind::Press, again } },
        { "keypad Enter", again, { .key = ui::Key::Return, .keypad = true },
            { Kind::Press, again } },
        { "Return held down", again, repeated(ui::Key::Return), { Kind::Swallow } },
        { "Ctrl+Return", again, withCtrl(ui::Key::Return), {} },
        { "Return on a tool button", tool, press(ui::Key::Return), {} },
        { "Return with no focus", nullptr, press(ui::Key::Return), {} },
        { "Space on a push button is the native one's", again, press(ui::Key::Space), {} },
        { "Alt+letter", nullptr, withAlt(U'n'), { Kind::Press, again } },
        { "Alt+capital", closing, withAlt(U'C'), { Kind::Press, closing } },
        { "Alt+umlaut", box, withAlt(U'ä'), { Kind::Press, change } },
        { "Alt+letter of a tool button", nullptr, withAlt(U'w'), {} },
        { "Alt+letter of a disabled button", nullptr, withAlt(U'a'), {} },
        { "Alt+letter of a hidden button", nullptr, withAlt(U'v'), {} },
        { "Alt+letter of none: the menu's", nullptr, withAlt(U'x'), {} },
        { "Ctrl+Alt+letter", nullptr, { .character = U'n', .ctrl = true, .alt = true }, {} },
        { "arrow on the grid", box, press(ui::Key::Right), { Kind::GridStep, box, Step::Right } },
        { "Up", box, press(ui::Key::Up), { Kind::GridStep, box, Step::Up } },
        { "Home", box, press(ui::Key::Home), { Kind::GridStep, box, Step::RowStart } },
        { "End", box, press(ui::Key::End), { Kind::GridStep, box, Step::RowEnd } },
        { "Ctrl+Home", box, withCtrl(ui::Key::Home), { Kind::GridStep, box, Step::First } },
        { "Ctrl+End", box, withCtrl(ui::Key::End), { Kind::GridStep, box, Step::Last } },
        { "keypad arrow", box, { .key = ui::Key::Down, .keypad = true },
            { Kind::GridStep, box, Step::Down } },
        { "held arrow", box, repeated(ui::Key::Left), { Kind::GridStep, box, Step::Left } },
        { "Ctrl+arrow", box, withCtrl(ui::Key::Right), {} },
        { "Shift+arrow", box, shifted(ui::Key::Right), {} },
        { "Alt+arrow", box, { .key = ui::Key::Right, .alt = true }, {} },
        { "arrow off the grid", again, press(ui::Key::Right), {} },
        { "Space on the grid", box, press(ui::Key::Space), { Kind::PressCell, box } },
        { "Return on the grid", box, press(ui::Key::Return), { Kind::PressCell, box } },
        { "Ctrl+Space on the grid", box, withCtrl(ui::Key::Space), {} },
        { "Ctrl+Plus", again, withCtrl(ui::Key::Plus),
            { Kind::Zoom, nullptr, {}, ui::ZoomCommand::In } },
        { "Ctrl+Shift+=", nullptr, { .key = ui::Key::Equal, .shift = true, .ctrl = true },
            { Kind::Zoom, nullptr, {}, ui::ZoomCommand::In } },
        { "Ctrl+keypad Plus", box, withCtrl(ui::Key::Plus, true),
            { Kind::Zoom, nullptr, {}, ui::ZoomCommand::In } },
        { "Ctrl+Minus", nullptr, withCtrl(ui::Key::Minus),
            { Kind::Zoom, nullptr, {}, ui::ZoomCommand::Out } },
        { "Ctrl+0", nullptr, withCtrl(ui::Key::Zero),
            { Kind::Zoom, nullptr, {}, ui::ZoomCommand::Fit } },
        { "Ctrl+keypad 0", nullptr, withCtrl(ui::Key::Zero, true),
            { Kind::Zoom, nullptr, {}, ui::ZoomCommand::Fit } },
        { "Plus alone", nullptr, press(ui::Key::Plus), {} },
        { "Ctrl+Alt+Plus", nullptr, { .key = ui::Key::Plus, .ctrl = true, .alt = true }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::keyAction(form, c.focused, c.key), c.action) << c.what;
}

// A command that disables the control with the focus: after the mouse the
// focus goes nowhere and the next key does nothing; after a key it goes to
// the control named, else on along the cycle from before.
TEST_F(KeyboardTest, TheFocusAfterAControlDisabledItselfFollowsHowItWasPressed)
{
    // The box can be named because its grid makes it a stop.
    start->setFocusAfterDisabling(box);
    // This replaces the logging handler set by button(), so pressing start leaves no entry and the
    // logs expected below hold cells alone.
    start->onClick = [this](ui::Control*) { start->setEnabled(false); };
    struct Case {
        const char* what;
        std::vector<ui::KeyPress> keys;
        ui::Control* focusAfter;
        std::vector<std::string> log;
    };
    // In the second row Alt+S disables start and moves the focus to the box with its cursor on
    // cell 0. Right moves the cursor to cell 1, and Return presses it, which logs "cell 1".
    const Case cases[] = {
        { "Return goes to the named control, where Space presses a cell",
            { press(ui::Key::Return), press(ui::Key::Space) }, box, { "cell 0" } },
        { "Alt+letter likewise", { withAlt(U's'), press(ui::Key::Right), press(ui::Key::Return) },
            box, { "cell 1" } },
        { "and Tab goes on from there", { press(ui::Key::Return), press(ui::Key::Tab) }, inBox,
            {} },
    };
    for (const Case& c : cases) {
        // Each case leaves start disabled and may leave the cursor on another cell, so button,
        // cursor, focus and log are all set back first.
        start->setEnabled(true);
        box->cellGrid()->moveTo(0);
        focus = start;
        log.clear();
        for (const ui::KeyPress& k : c.keys)
            key(k);
        EXPECT_EQ(focus, c.focusAfter) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
    }

    // The mouse: no control has the focus, Space and Return press nothing,
    // and Tab starts the cycle at its first stop.
    start->setEnabled(true);
    focus = start;
    log.clear();
    // The box is still named as the next stop, but after a mouse click the name is not followed.
    click(*start, ui::InputSource::Mouse);
    EXPECT_EQ(focus, nullptr);
    key(press(ui::Key::Space));
    key(press(ui::Key::Return));
    EXPECT_TRUE(log.empty());
    key(press(ui::Key::Tab));
    EXPECT_EQ(focus, box);
}

TEST_F(KeyboardTest, WithoutANamedStopTheFocusGoesOnAlongTheCycleFromBefore)
{
    struct Case {
        const char* what;
        // What the click on "Neu" disables besides itself; what it enables.
        std::vector<ui::Control*> disables;
        // Applied inside the click, after the stops from before were listed.
        std::vector<ui::Control*> enables;
        // Null means that no control is named.
        ui::Control* named;
        ui::Control* focusAfter;
    };
    // The cycle from before is box, inBox, start, again, change, closing. The button off has tab
    // order 3 and would come right after again if the list were made after the click, so the third
    // row fails if the order of steps in click is changed. A named control, however, is judged by
    // its state after the click, which is why off is accepted in the fifth row.
    const Case cases[] = {
        { "the next stop", {}, {}, nullptr, change },
        { "past the stops disabled with it", { change }, {}, nullptr, closing },
        // One that was no stop before is not next in the cycle from before.
        { "not one enabled with it", {}, { off }, nullptr, change },
        { "the first, when none after it is left", { change, closing }, {}, nullptr, box },
        { "the named one once it is a stop", {}, { off }, off, off },
        { "not the named one that is no stop", { change }, {}, untabbed, closing },
    };
    for (const Case& c : cases) {
        // Sets back what earlier cases changed: again, change and closing enabled, off disabled.
        for (ui::Control* b : { again, change, closing, off })
            b->setEnabled(b != off);
        // Set in each round, null included, so that a name from the case before does not linger.
        again->setFocusAfterDisabling(c.named);
        // The handler refers to the current case and is called in the same round. It is replaced
        // below before the button is pressed again.
        again->onClick = [&c, this](ui::Control*) {
            again->setEnabled(false);
            for (ui::Control* d : c.disables)
                d->setEnabled(false);
            for (ui::Control* e : c.enables)
                e->setEnabled(true);
        };
        focus = again;
        key(press(ui::Key::Return));
        EXPECT_EQ(focus, c.focusAfter) << c.what;
    }

    // With no stop left at all, no control has it.
    again->onClick = [this](ui::Control*) {
        again->setEnabled(false);
        // Disabling the panel and the box is enough, since nothing inside a disabled container is
        // a stop.
        for (ui::Control* c : form.children())
            c->setEnabled(false);
    };
    // The last case left the button disabled. It also left untabbed as the named control, which is
    // no stop and so does not catch the focus.
    again->setEnabled(true);
    focus = again;
    key(press(ui::Key::Return));
    EXPECT_EQ(focus, nullptr);
}

TEST(BoxKeysTest, ReturnGivesTheDefaultOrTheFocusedAnswerAndEscapeTheCancelOne)
{
    using A = ui::BoxAnswer;
    // Case holds its buttons by reference, so these lists have to live as long as the table does.
    const std::vector<A> yesNo { A::Yes, A::No };
    const std::vector<A> ok { A::Ok };
    const std::vector<A> three { A::Yes, A::No, A::Cancel };
    const std::vector<A> none;
    struct Case {
        const char* what;
        const std::vector<A>& buttons;
        ui::KeyPress key;
        // The answer whose button has the focus, or nothing when no button has it.
        std::optional<A> focused;
        // Nothing here means that the key gives no answer and the box stays open.
        std::optional<A> answer;
    };
    // Return takes the focused answer only if the box offers it: Ok is not among Yes and No, so
    // the default Yes is given. Escape ignores the focus and gives No even with Yes focused. A box
    // without buttons still answers Cancel.
    const Case cases[] = {
        { "Return", yesNo, press(ui::Key::Return), std::nullopt, A::Yes },
        { "Return on the focused one", yesNo, press(ui::Key::Return), A::No, A::No },
        { "Return on one not in the box", yesNo, press(ui::Key::Return), A::Ok, A::Yes },
        { "Escape", yesNo, press(ui::Key::Escape), A::Yes, A::No },
        { "Escape with Cancel", three, press(ui::Key::Escape), std::nullopt, A::Cancel },
        { "Escape on a message", ok, press(ui::Key::Escape), std::nullopt, A::Ok },
        { "Return on a message", ok, press(ui::Key::Return), std::nullopt, A::Ok },
        { "a box without buttons", none, press(ui::Key::Return), std::nullopt, A::Cancel },
        { "another key", yesNo, press(ui::Key::Space), std::nullopt, std::nullopt },
        { "Alt+Return", yesNo, { .key = ui::Key::Return, .alt = true }, std::nullopt,
            std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::boxAnswerFor(c.buttons, c.key, c.focused), c.answer) << c.what;
    // The same answers that Return without a focus and Escape gave above, asked for directly.
    EXPECT_EQ(ui::boxDefault(yesNo), A::Yes);
    EXPECT_EQ(ui::boxCancel(yesNo), A::No);
}

} // namespace
