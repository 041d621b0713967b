// The one accessibility model every back end translates: what a screen
// reader is told each control and cell is, headless.

#include "ui/accessibility.h"
#include "ui/bit_button.h"
#include "ui/button.h"
#include "ui/cell_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/shape.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Role = ui::AccessibleRole;

// Reduces nodes to plain control pointers, so that a child list can be compared with an expected
// list, order included. A cell node yields its subject, which is the cell's own shape.
std::vector<const ui::Control*> controlsOf(const std::vector<ui::AccessibleNode>& nodes)
{
    std::vector<const ui::Control*> out;
    for (const ui::AccessibleNode& n : nodes)
        out.push_back(n.isCell() ? &n.subject() : n.control());
    return out;
}

// A small form: a panel with buttons, a tool button, a counter's caption and
// its read-only field, a disabled group box and a hidden message; a menu.
class AccessibleFormTest : public ::testing::Test {
protected:
    // The order in which the controls are made is part of the test data. The message is made
    // before the buttons and the caption before the counter, so a child list in mere creation
    // order would differ from the one the tests expect.
    void SetUp() override
    {
        form.setCaption("Form1");
        form.setClientSize(300, 200);
        menu = form.make<ui::MainMenu>(&form);
        form.setMenu(menu);
        file = form.make<ui::MenuItem>(menu);
        file->setCaption("&Datei");
        open = form.make<ui::MenuItem>(file);
        open->setCaption("Ö&ffnen");
        panel = form.make<ui::Panel>(&form);
        panel->setBounds({ 8, 8, 200, 100 });
        message = form.make<ui::Label>(panel);
        message->setCaption("Treffer!");
        message->setAnnounced(true);
        // Hidden from the start, yet the tests still expect it among the panel's children; only
        // its state says that it is invisible.
        message->hide();
        start = form.make<ui::Button>(panel);
        start->setCaption("Spiel &starten");
        start->setBounds({ 10, 10, 80, 25 });
        // Only the start button and the counter get a tab order here, and they are the only two
        // controls the state table expects to be focusable.
        start->setTabOrder(0);
        close = form.make<ui::BitButton>(panel);
        close->setCaption("S&chließen");
        save = form.make<ui::SpeedButton>(panel);
        // No caption is set on this button, so the hint has to serve as its name as well as its
        // description.
        save->setHint("Speichern");
        save->setShowHint(true);
        caption = form.make<ui::Label>(panel);
        caption->setCaption("&Treffer:");
        counter = form.make<ui::Edit>(panel);
        counter->setText("0");
        counter->setReadOnly(true);
        counter->setTabOrder(1);
        counter->setAccessibleName("Treffer:");
        box = form.make<ui::GroupBox>(&form);
        box->setCaption("&übersicht && Ergebnis");
        // Only the box is disabled. The text and the memo made in it below are left enabled
        // themselves, so their unavailable state can come only from their container.
        box->setEnabled(false);
        inBox = form.make<ui::StaticText>(box);
        inBox->setCaption("fertig");
        memo = form.make<ui::Memo>(box);
        memo->add("eins");
        memo->add("zwei");
    }

    ui::Form form;
    // Filled by SetUp from what make returns; the tests use these pointers but never delete them.
    ui::MainMenu* menu = nullptr;
    ui::MenuItem* file = nullptr;
    ui::MenuItem* open = nullptr;
    ui::Panel* panel = nullptr;
    ui::Label* message = nullptr;
    ui::Button* start = nullptr;
    ui::BitButton* close = nullptr;
    ui::SpeedButton* save = nullptr;
    ui::Label* caption = nullptr;
    ui::Edit* counter = nullptr;
    ui::GroupBox* box = nullptr;
    ui::StaticText* inBox = nullptr;
    ui::Memo* memo = nullptr;
};

TEST_F(AccessibleFormTest, RolesNamesAndTexts)
{
    // Each row gives a control and what its node must report, in the order role, name,
    // description, value, shortcut. An empty string is an expectation too: the panel, for
    // instance, must have no name at all.
    const struct {
        const ui::Control* control;
        Role role;
        std::string name, description, value, shortcut;
    } cases[] = {
        { &form, Role::Window, "Form1", "", "", "" },
        { menu, Role::MenuBar, "", "", "", "" },
        { file, Role::Menu, "Datei", "", "", "Alt+D" },
        // Within an open menu the key alone; in upper case, as every key.
        { open, Role::MenuItem, "Öffnen", "", "", "F" },
        { panel, Role::Panel, "", "", "", "" },
        { start, Role::PushButton, "Spiel starten", "", "", "Alt+S" },
        { close, Role::PushButton, "Schließen", "", "", "Alt+C" },
        // Only a glyph: named by its hint, which its tooltip shows too.
        { save, Role::ToolButton, "Speichern", "Speichern", "", "" },
        { caption, Role::Label, "Treffer:", "", "", "Alt+T" },
        // The field's caption is its value, never its name nor a key.
        { counter, Role::TextField, "Treffer:", "", "0", "" },
        { message, Role::Label, "Treffer!", "", "", "" },
        // A key beyond ASCII, in upper case; "&&" is one ampersand.
        { box, Role::GroupBox, "übersicht & Ergebnis", "", "", "Alt+Ü" },
        { inBox, Role::Label, "fertig", "", "", "" },
        { memo, Role::MultiLineText, "", "", "eins\nzwei", "" },
    };
    for (const auto& c : cases) {
        // The node is built directly on the control, without walking down from the form, so a row
        // does not depend on the child lists being right.
        const ui::AccessibleNode n(*c.control);
        EXPECT_EQ(n.role(), c.role) << c.name;
        EXPECT_EQ(n.name(), c.name);
        EXPECT_EQ(n.description(), c.description) << c.name;
        EXPECT_EQ(n.value(), c.value) << c.name;
        EXPECT_EQ(n.shortcut(), c.shortcut) << c.name;
    }
}

// Setting a hint is not enough: the description stays empty until the hint is also switched to be
// shown. The name keeps coming from the caption, unlike that of the save button, which has no
// caption to use.
TEST_F(AccessibleFormTest, AHintNotShownDescribesNothing)
{
    start->setHint("Beginnt ein neues Spiel");
    EXPECT_EQ(ui::AccessibleNode(*start).description(), "");
    start->setShowHint(true);
    EXPECT_EQ(ui::AccessibleNode(*start).description(), "Beginnt ein neues Spiel");
    EXPECT_EQ(ui::AccessibleNode(*start).name(), "Spiel starten");
}

TEST_F(AccessibleFormTest, States)
{
    const struct {
        const char* what;
        const ui::Control* control;
        // The rows fill these flags by position, so their order must match the values below. The
        // read-only field's "false, true, true, false, false, false" reads as available,
        // focusable, read-only, visible, not announced and single-line.
        bool unavailable, focusable, readOnly, invisible, announced, multiLine;
    } cases[] = {
        { "button", start, false, true, false, false, false, false },
        { "button out of the tab order", close, false, false, false, false, false, false },
        { "tool button", save, false, false, false, false, false, false },
        { "read-only field", counter, false, true, true, false, false, false },
        { "caption", caption, false, false, true, false, false, false },
        { "hidden message", message, false, false, true, true, true, false },
        { "disabled box", box, true, false, false, false, false, false },
        { "text in the disabled box", inBox, true, false, true, false, false, false },
        { "memo out of the tab order", memo, true, false, false, false, false, true },
        { "form", &form, false, false, false, false, false, false },
    };
    for (const auto& c : cases) {
        // The state is read once per row and each flag compared on its own, so a failure names
        // both the flag and the row.
        const ui::AccessibleState s = ui::AccessibleNode(*c.control).state();
        EXPECT_EQ(s.unavailable, c.unavailable) << c.what;
        EXPECT_EQ(s.focusable, c.focusable) << c.what;
        EXPECT_EQ(s.readOnly, c.readOnly) << c.what;
        EXPECT_EQ(s.invisible, c.invisible) << c.what;
        EXPECT_EQ(s.announced, c.announced) << c.what;
        EXPECT_EQ(s.multiLine, c.multiLine) << c.what;
    }
    // Hidden with its container, though itself visible.
    panel->hide();
    // This follows the table because hiding the panel would also change the invisible flag its
    // rows expect for the controls inside it.
    EXPECT_TRUE(ui::AccessibleNode(*start).state().invisible);
    // Hidden and disabled are separate: a control in a hidden panel does not become unavailable.
    EXPECT_FALSE(ui::AccessibleNode(*start).state().unavailable);
}

TEST_F(AccessibleFormTest, ChildrenAreWidgetsThenTheLabelsTheirContainerPaints)
{
    const std::vector<const ui::Control*> formChildren = { menu, panel, box };
    EXPECT_EQ(controlsOf(ui::AccessibleNode(form).children()), formChildren);
    // The panel's controls were made as message, start, close, save, caption, counter. The labels
    // move behind the other controls, and each of the two groups keeps its creation order.
    const std::vector<const ui::Control*> panelChildren
        = { start, close, save, counter, message, caption };
    EXPECT_EQ(controlsOf(ui::AccessibleNode(*panel).children()), panelChildren);
    EXPECT_EQ(ui::AccessibleNode(*panel).childCount(), 6);
    // Child indexes start at 0 and follow the same order as the list: the four widgets take 0 to
    // 3, so 4 is the message, the first label. With six children the last valid index is 5, and 6
    // gives an invalid node instead of failing.
    EXPECT_EQ(ui::AccessibleNode(*panel).child(4), ui::AccessibleNode(*message));
    EXPECT_FALSE(ui::AccessibleNode(*panel).child(6).valid());
    EXPECT_EQ(ui::AccessibleNode(*message).parent(), ui::AccessibleNode(*panel));
    // The form is the root, which shows as an invalid parent node.
    EXPECT_FALSE(ui::AccessibleNode(form).parent().valid());
    // A menu item's parent is the menu that holds it, not the menu bar or the form.
    EXPECT_EQ(ui::AccessibleNode(*open).parent(), ui::AccessibleNode(*file));
}

TEST_F(AccessibleFormTest, BoundsAreTheLayoutsTheFormsItsClientArea)
{
    // Bounds stay relative to the container. The panel lies at 8, 8 and the button at 10, 10
    // within it, and the node reports 10, 10, not the sum 18, 18.
    EXPECT_EQ(ui::AccessibleNode(*start).bounds(), (ui::Rect { 10, 10, 80, 25 }));
    EXPECT_EQ(ui::AccessibleNode(form).bounds(), (ui::Rect { 0, 0, 300, 200 }));
}

// The two menu entries differ although both are of the same class: the one that holds another
// entry does not press, the one inside it does.
TEST_F(AccessibleFormTest, ButtonsAndCommandsPressCaptionsDoNot)
{
    EXPECT_TRUE(ui::AccessibleNode(*start).presses());
    EXPECT_TRUE(ui::AccessibleNode(*save).presses());
    EXPECT_TRUE(ui::AccessibleNode(*open).presses());
    EXPECT_FALSE(ui::AccessibleNode(*file).presses());
    EXPECT_FALSE(ui::AccessibleNode(*counter).presses());
    EXPECT_FALSE(ui::AccessibleNode(*caption).presses());
}

// Three columns of two rows; the container also holds a coordinate label
// and a shape that are not cells.
class AccessibleGridTest : public ::testing::Test {
protected:
    // Builds the grid from an explicit list of six shapes, row by row. The label and the seventh
    // shape share the container but are not in that list, so the tests can tell cells from other
    // children.
    void SetUp() override
    {
        box = form.make<ui::GroupBox>(&form);
        box->setCaption("Spielfeld");
        box->setTabOrder(0);
        std::vector<ui::Control*> cells;
        for (int k = 0; k < 6; ++k) {
            auto* cell = form.make<ui::Shape>(box);
            // The remainder gives the column and the quotient the row, in steps of 10 from 20.
            // Cell 4 has column 1 and row 1 and so lies at 30, 30.
            cell->setBounds({ 20 + 10 * (k % 3), 20 + 10 * (k / 3), 10, 10 });
            cells.push_back(cell);
        }
        coordinate = form.make<ui::Label>(box);
        coordinate->setCaption("A");
        form.make<ui::Shape>(box);
        // The box takes ownership of the grid, so the pointer used by the tests is fetched from
        // the box afterwards.
        box->setCellGrid(std::make_unique<ui::CellGrid>(*box, cells, 3));
        grid = box->cellGrid();
        // Both callbacks receive the cell's index. Their results come back as the cell's name and
        // description, and only cell 4 is described differently from the rest.
        grid->describeName = [](int k) { return "Feld " + std::to_string(k); };
        grid->describeState = [](int k) { return k == 4 ? "getroffen" : "frei"; };
    }

    ui::Form form;
    ui::GroupBox* box = nullptr;
    ui::Label* coordinate = nullptr;
    ui::CellGrid* grid = nullptr;
};

TEST_F(AccessibleGridTest, TheTableHoldsExactlyItsCells)
{
    const ui::AccessibleNode table(*box);
    // The same class of control has the role GroupBox in the other fixture; with a cell grid it
    // becomes a table.
    EXPECT_EQ(table.role(), Role::Table);
    EXPECT_EQ(table.name(), "Spielfeld");
    EXPECT_TRUE(table.state().focusable);
    // The box holds eight controls, but only the six in the grid count as children.
    EXPECT_EQ(table.childCount(), 6);
    const std::vector<ui::AccessibleNode> kids = table.children();
    ASSERT_EQ(kids.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        // Nodes compare by what they stand for, so one built here from the box and an index equals
        // the one from the child list.
        EXPECT_EQ(kids[std::size_t(k)], ui::AccessibleNode(*box, k));
        EXPECT_EQ(table.child(k), kids[std::size_t(k)]);
    }
    EXPECT_FALSE(table.child(6).valid());
    EXPECT_FALSE(ui::accessibleSeen(*coordinate));
    // A cell's shape is not seen as a control of its own, though it is reachable as a cell node
    // made from the box and its index.
    EXPECT_FALSE(ui::accessibleSeen(grid->cell(0)));
    EXPECT_TRUE(ui::accessibleSeen(*box));
}

TEST_F(AccessibleGridTest, CellsSayTheirPlaceAndState)
{
    // Rows and columns count from 0 in a grid three columns wide: cell 2 ends the first row, and
    // cell 4 is 4 / 3 = 1 down and 4 % 3 = 1 across.
    const struct {
        int cell, row, column;
        std::string name, description;
    } cases[] = {
        { 0, 0, 0, "Feld 0", "frei" },
        { 2, 0, 2, "Feld 2", "frei" },
        { 4, 1, 1, "Feld 4", "getroffen" },
    };
    for (const auto& c : cases) {
        const ui::AccessibleNode n(*box, c.cell);
        EXPECT_EQ(n.role(), Role::TableCell);
        EXPECT_EQ(n.name(), c.name);
        EXPECT_EQ(n.description(), c.description);
        EXPECT_EQ(n.row(), c.row) << c.cell;
        EXPECT_EQ(n.column(), c.column) << c.cell;
        EXPECT_EQ(n.parent(), ui::AccessibleNode(*box));
        // Compares addresses: the subject must be the very shape the grid holds, not an equal one.
        EXPECT_EQ(&n.subject(), &grid->cell(c.cell));
        EXPECT_EQ(n.shortcut(), "");
        EXPECT_EQ(n.value(), "");
        EXPECT_EQ(n.childCount(), 0);
    }
    EXPECT_EQ(ui::AccessibleNode(*box, 4).bounds(), (ui::Rect { 30, 30, 10, 10 }));
    // A node that is not a cell reports -1 as its row, which cannot be mistaken for the first row,
    // 0.
    EXPECT_EQ(ui::AccessibleNode(*box).row(), -1);
}

TEST_F(AccessibleGridTest, CellStatesFollowTheCellAndItsGrid)
{
    grid->cell(1).setEnabled(false);
    grid->cell(2).hide();
    const ui::AccessibleState shot = ui::AccessibleNode(*box, 1).state();
    EXPECT_TRUE(shot.unavailable);
    // Disabling a cell makes it unavailable but does not take away its focusable state.
    EXPECT_TRUE(shot.focusable);
    EXPECT_FALSE(shot.invisible);
    EXPECT_TRUE(ui::AccessibleNode(*box, 2).state().invisible);
    // Still the table's child: cells keep their place when hidden.
    EXPECT_EQ(ui::AccessibleNode(*box).childCount(), 6);
    box->setEnabled(false);
    // Cell 0 was never disabled itself; it becomes unavailable through its box.
    EXPECT_TRUE(ui::AccessibleNode(*box, 0).state().unavailable);
}

} // namespace
