/*
 * Checks the game's window in two ways: the first tests only read the start-up layout, texts,
 * fonts, tab orders, menu and board, and the later ones send it presses and clicks. The tests work
 * on the fixture's form, on the board's cells and labels held in PlayerGrid, FleetGrid,
 * ColumnLabels and RowLabels, and on CurrentFileName. Where an action must leave nothing behind, a
 * captureState snapshot taken before it is compared with one taken after it. What reaches the
 * outside, such as errors, questions, file dialogs and quits, is read from the fixture's desktop.
 */
#include "app/module_state.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "ui/application.h"
#include "ui/input.h"

#include <string>
#include <vector>

using testing_support::captureState;
using testing_support::GameFixture;

namespace {

class WindowTest : public GameFixture { };

TEST_F(WindowTest, StartUpLayoutMatchesTheDesign)
{
    EXPECT_EQ(form->caption(), "Form1");
    EXPECT_EQ(form->bounds(), (ui::Rect { 200, 146, 1067, 821 }));
    EXPECT_EQ(form->color(), ui::clBtnFace);

    struct Row {
        const ui::Control* control;
        ui::Control* parent;
        ui::Rect bounds;
        std::string caption;
        bool enabled;
        bool visible;
    };
    const TForm1& f = *form;
    // Bounds are relative to the parent given in the same row, so moving a group box changes one
    // row and not those of its children. Two of the start values follow from the game: Edit6 holds
    // 45 * 45 = 2025 fields, and Edit5 holds 1 + 2 + 3 + 4 = 10 ships, as listed in the rules of
    // Memo1.
    const std::vector<Row> rows = {
        { f.Panel1, form.get(), { 8, 8, 1033, 745 }, "", true, true },
        { f.StaticText1, f.Panel1, { 16, 8, 85, 36 }, "Spiel:", true, true },
        { f.Label6, f.Panel1, { 16, 48, 260, 32 }, "Tovrandel", true, true },
        { f.GroupBox1, f.Panel1, { 16, 88, 265, 177 }, "Spielsteuerung", true, true },
        { f.Button1, f.GroupBox1, { 40, 24, 185, 25 }, "Spiel starten", true, true },
        { f.Button2, f.GroupBox1, { 40, 64, 185, 25 }, "Spiel zurücksetzen", true, true },
        { f.BitBtn1, f.GroupBox1, { 40, 104, 185, 25 }, "S&chließen", true, true },
        { f.SpeedButton2, f.GroupBox1, { 80, 136, 30, 30 }, "", true, true },
        { f.SpeedButton1, f.GroupBox1, { 150, 136, 30, 30 }, "", true, true },
        { f.GroupBox2, f.Panel1, { 16, 272, 265, 273 }, "Übersicht", false, true },
        { f.GroupBox3, f.Panel1, { 296, 16, 721, 713 }, "Spielfeld", false, true },
        { f.GroupBox4, f.Panel1, { 16, 552, 265, 177 }, "Hinweise", false, true },
        { f.Memo1, f.GroupBox4, { 16, 24, 233, 137 }, "", true, true },
        { f.Edit2, f.GroupBox2, { 16, 112, 105, 21 }, "0", true, true },
        { f.Edit3, f.GroupBox2, { 144, 112, 105, 21 }, "0", true, true },
        { f.Edit1, f.GroupBox2, { 16, 176, 105, 21 }, "0", true, true },
        { f.Edit6, f.GroupBox2, { 144, 176, 105, 21 }, "2025", true, true },
        { f.Edit4, f.GroupBox2, { 16, 240, 105, 21 }, "0", true, true },
        { f.Edit5, f.GroupBox2, { 144, 240, 105, 21 }, "10", true, true },
        { f.StaticText2, f.GroupBox2, { 16, 96, 38, 17 }, "Treffer:", true, true },
        { f.StaticText3, f.GroupBox2, { 144, 96, 51, 17 }, "Daneben:", true, true },
        { f.StaticText6, f.GroupBox2, { 16, 160, 102, 17 }, "Versuche insgesamt:", true, true },
        { f.StaticText7, f.GroupBox2, { 144, 160, 78, 17 }, "restliche Felder:", true, true },
        { f.StaticText4, f.GroupBox2, { 16, 224, 84, 17 }, "Schiffe versenkt:", true, true },
        { f.StaticText5, f.GroupBox2, { 144, 224, 111, 17 }, "noch fehlende Schiffe:", true, true },
        { f.Label4, f.GroupBox2, { 56, 16, 140, 26 }, "Starte das Spiel!", true, true },
        { f.Label1, f.GroupBox2, { 16, 48, 63, 26 }, "Treffer!", true, false },
        { f.Label2, f.GroupBox2, { 144, 48, 84, 26 }, "Daneben!", true, false },
        { f.Label5, f.GroupBox2, { 64, 16, 133, 26 }, "Schiff versenkt!", true, false },
        { f.Label3, f.GroupBox2, { 8, 16, 250, 26 }, "Du hast alle Schiffe versenkt!", true,
            false },
    };
    for (const Row& r : rows) {
        // All rows fail on the same lines below, so the trace names the control a failure belongs
        // to.
        SCOPED_TRACE(r.control->name());
        EXPECT_EQ(r.control->parent(), r.parent);
        EXPECT_EQ(r.control->bounds(), r.bounds);
        EXPECT_EQ(r.control->caption(), r.caption);
        // This is the control's own flag and not one inherited from its parent: Edit2 is expected
        // to be enabled although its GroupBox2 is disabled.
        EXPECT_EQ(r.control->enabled(), r.enabled);
        EXPECT_EQ(r.control->visible(), r.visible);
    }
    // Memo2 starts hidden and disabled on the board's group box. It stays out of the table because
    // its bounds and caption are not part of this check.
    EXPECT_FALSE(f.Memo2->visible());
    EXPECT_FALSE(f.Memo2->enabled());
    EXPECT_EQ(f.Memo2->parent(), f.GroupBox3);
}

TEST_F(WindowTest, FontsColoursAndTexts)
{
    const TForm1& f = *form;
    // Fonts are compared as whole values, so a difference in any one field fails the check.
    const ui::Font title { "Bookman Old Style", 28, true, false, ui::clOlive };
    EXPECT_EQ(f.StaticText1->font(), title);
    EXPECT_EQ(f.Label6->font(), title);
    const ui::Font window { "MS Sans Serif", 11, false, false, ui::clWindowText };
    EXPECT_EQ(f.Button1->font(), window);
    EXPECT_EQ(f.Edit1->font(), window);
    EXPECT_EQ(f.Memo1->font(), window);
    struct Message {
        const ui::Label* label;
        ui::Color color;
    };
    // The five messages share one font and differ only in colour, which is why the table carries
    // nothing else.
    for (const Message& m : { Message { f.Label1, ui::clGreen }, Message { f.Label2, ui::clMaroon },
             Message { f.Label3, ui::clOlive }, Message { f.Label4, ui::clMaroon },
             Message { f.Label5, ui::clGreen } }) {
        SCOPED_TRACE(m.label->name());
        EXPECT_EQ(m.label->font(), (ui::Font { "Calibri", 21, true, true, m.color }));
    }
    for (const ui::Edit* e : { f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6 })
        EXPECT_TRUE(e->readOnly());

    // Compared line by line and character by character: the padding inside the lines, the empty
    // line and the blank at the end of "senkrecht " all count.
    const std::vector<std::string> rules = {
        "Schiffe:",
        "- 1 Schlachtschiff  (10x2 Felder)",
        "- 2 Kreuzer            (  8x2 Felder)",
        "- 3 Zerstörer          (  6x2 Felder)",
        "- 4 U-Boote           (  4x2 Felder)",
        "",
        "Regeln:",
        "- die Schiffe stoßen nicht aneinander",
        "- die Schiffe liegen jeweils senkrecht ",
        "  oder waagerecht",
    };
    EXPECT_EQ(f.Memo1->lines(), rules);
    EXPECT_TRUE(f.Memo1->readOnly());

    EXPECT_EQ(f.SpeedButton1->hint(), "Datei öffnen");
    EXPECT_EQ(f.SpeedButton2->hint(), "Speichern");
    EXPECT_TRUE(f.SpeedButton1->showHint());
    EXPECT_TRUE(f.SpeedButton2->showHint());
    EXPECT_EQ(f.SpeedButton1->glyph(), ui::Glyph::OpenFolder);
    EXPECT_EQ(f.SpeedButton2->glyph(), ui::Glyph::SaveDisk);
    // The counter-check: an ordinary button shows no hint, so the flag seen on the two speed
    // buttons was set for them.
    EXPECT_FALSE(f.Button1->showHint());

    EXPECT_EQ(f.OpenDialog1->filter(), "Textdateien|*.txt");
    EXPECT_EQ(f.SaveDialog1->filter(), "Textdateien|*.txt");
    EXPECT_EQ(f.OpenDialog1->defaultExt(), "txt");
    EXPECT_EQ(f.SaveDialog1->defaultExt(), "txt");
}

// Tab orders count separately within each parent, which is why GroupBox1 and Button1 can both be
// 0. Among the children of Panel1 the StaticText1 takes place 3, between GroupBox3 and GroupBox4.
TEST_F(WindowTest, TabOrders)
{
    const TForm1& f = *form;
    EXPECT_EQ(f.GroupBox1->tabOrder(), 0);
    EXPECT_EQ(f.GroupBox2->tabOrder(), 1);
    EXPECT_EQ(f.GroupBox3->tabOrder(), 2);
    EXPECT_EQ(f.StaticText1->tabOrder(), 3);
    EXPECT_EQ(f.GroupBox4->tabOrder(), 4);
    EXPECT_EQ(f.Button1->tabOrder(), 0);
    EXPECT_EQ(f.Button2->tabOrder(), 1);
    EXPECT_EQ(f.BitBtn1->tabOrder(), 2);
}

TEST_F(WindowTest, MenuWithItsHandlers)
{
    const TForm1& f = *form;
    ASSERT_EQ(f.menu(), f.MainMenu1);
    struct Item {
        const ui::MenuItem* item;
        const ui::Control* parent;
        const char* caption;
    };
    // Only the two top entries carry an access key, marked by the ampersand. The captions are
    // compared with it included.
    for (const Item& i : {
             Item { f.Datei1, f.MainMenu1, "&Datei" },
             Item { f.ffnen1, f.Datei1, "Öffnen..." },
             Item { f.Speichern1, f.Datei1, "Speichern" },
             Item { f.Speichernunter1, f.Datei1, "Speichern unter..." },
             Item { f.Spiel1, f.MainMenu1, "&Spiel" },
             Item { f.Starten1, f.Spiel1, "Starten" },
             Item { f.Zurcksetzen1, f.Spiel1, "Zurücksetzen" },
             Item { f.Beenden1, f.Spiel1, "Beenden" },
         }) {
        SCOPED_TRACE(i.caption);
        EXPECT_EQ(i.item->parent(), i.parent);
        EXPECT_EQ(i.item->caption(), i.caption);
        EXPECT_TRUE(i.item->enabled());
    }
    // The table above finds a missing or changed entry; the counts also find one added to either
    // menu without a row here.
    EXPECT_EQ(f.Datei1->children().size(), 3u);
    EXPECT_EQ(f.Spiel1->children().size(), 3u);
}

TEST_F(WindowTest, BoardGeometryAndLabels)
{
    struct Cell {
        int k;
        int left;
        int top;
    };
    // The four corners of a board of 45 by 45 cells, numbered row by row: k = 45 * row + column.
    // Cell 44 is the last of the first row, at left 30 + 15 * 44 = 690, and cell 1980 = 45 * 44 is
    // the first of the last row, at top 690.
    for (const Cell& c : { Cell { 0, 30, 30 }, Cell { 44, 690, 30 }, Cell { 1980, 30, 690 },
             Cell { 2024, 690, 690 } }) {
        SCOPED_TRACE(c.k);
        // Both grids must have the same bounds cell for cell, so that a fleet cell lies exactly
        // beneath the player cell of the same index.
        for (const ui::Shape* cell : { PlayerGrid[c.k], FleetGrid[c.k] })
            EXPECT_EQ(cell->bounds(), (ui::Rect { c.left, c.top, 15, 15 }));
    }
    // ASSERT rather than EXPECT ends the test at the first wrong cell, instead of reporting the
    // same mistake for thousands of them.
    for (int k = 0; k < board::kCellCount; ++k) {
        // The tag must equal the index, since it is how a press handler given only the control can
        // tell which cell it was.
        ASSERT_EQ(PlayerGrid[k]->tag(), k);
        ASSERT_EQ(FleetGrid[k]->tag(), k);
        ASSERT_EQ(PlayerGrid[k]->parent(), form->GroupBox3);
        ASSERT_EQ(PlayerGrid[k]->brushColor(), ui::clHighlight);
        ASSERT_TRUE(PlayerGrid[k]->enabled() && PlayerGrid[k]->visible());
        ASSERT_EQ(FleetGrid[k]->brushColor(), ui::clBlack);
        ASSERT_FALSE(FleetGrid[k]->enabled() || FleetGrid[k]->visible());
    }
    const ui::Font coordinates { "Calibri", 12, true, false, ui::clBlack };
    for (int i = 0; i < board::kSide; ++i) {
        SCOPED_TRACE(i);
        // Label i lines up with column or row i of the cells: for i = 44 the column label is at
        // left 30 + 15 * 44 = 690, above cell 44, and reads "45". Captions count from 1, tags from
        // 0.
        EXPECT_EQ(ColumnLabels[i]->bounds(), (ui::Rect { 30 + 15 * i, 15, 15, 15 }));
        EXPECT_EQ(RowLabels[i]->bounds(), (ui::Rect { 15, 30 + 15 * i, 15, 15 }));
        for (const ui::Label* l : { ColumnLabels[i], RowLabels[i] }) {
            EXPECT_EQ(l->caption(), std::to_string(i + 1));
            EXPECT_EQ(l->tag(), i);
            EXPECT_EQ(l->font(), coordinates);
            EXPECT_TRUE(l->visible());
        }
    }
    // Hidden grid first, then the visible one, then the labels on top.
    const auto& children = form->GroupBox3->children();
    // The index in the parent's child list gives the stacking order. Comparing the last control of
    // one group with the first of the next is enough as long as each group is added in index
    // order.
    const auto position = [&](const ui::Control* c) {
        return std::find(children.begin(), children.end(), c) - children.begin();
    };
    EXPECT_LT(position(FleetGrid[2024]), position(PlayerGrid[0]));
    EXPECT_LT(position(PlayerGrid[2024]), position(ColumnLabels[0]));
    EXPECT_TRUE(CurrentFileName.empty());
}

TEST_F(WindowTest, PressesReachTheVisibleCellOnlyWhileItAndTheBoardAreEnabled)
{
    std::vector<int> pressed;
    // Replaces the handlers of the visible cells with a recorder. It holds a reference to the
    // local vector, so presses may be sent only while this test body runs.
    for (ui::Shape* cell : PlayerGrid)
        cell->onMouseDown = [&](ui::Control* s, ui::MouseButton, ui::ShiftState, int, int) {
            pressed.push_back(s->tag());
        };
    EXPECT_FALSE(press(0)); // the board is disabled before a game
    form->GroupBox3->setEnabled(true);
    EXPECT_TRUE(press(0));
    EXPECT_TRUE(press(2024));
    // The board stays enabled here, so only the cell's own flag can keep this press away.
    PlayerGrid[5]->setEnabled(false);
    EXPECT_FALSE(press(5));
    // Aims at a column label: label 3 starts at left 30 + 15 * 3 = 75, so the press lands at x 77,
    // y 17, above the first row of cells at y 30. It must not be recorded.
    ui::sendMouseDown(
        *form->GroupBox3, ui::MouseButton::Left, ui::ShiftNone, ColumnLabels[3]->left() + 2, 17);
    EXPECT_EQ(pressed, (std::vector<int> { 0, 2024 }));
}

TEST_F(WindowTest, ResetIsIdempotentAndRestoresTheStartUpState)
{
    // Taken before anything is touched, this snapshot is the reference for both resets: the one on
    // an untouched window and the one after everything was changed.
    const auto startUp = captureState(*form);
    ui::sendClick(*form->Button2);
    EXPECT_EQ(captureState(*form), startUp);

    // Dirty everything the reset owns, then reset through the menu item.
    form->Edit1->setText("5");
    // Text that is no number: the reset has to bring back the start value whatever the field held.
    form->Edit2->setText("x");
    form->Edit3->setText("3");
    form->Edit4->setText("1");
    form->Edit5->setText("9");
    form->Edit6->setText("2020");
    form->GroupBox3->setEnabled(true);
    form->Button1->setEnabled(false);
    form->Starten1->setEnabled(false);
    for (ui::Label* l : { form->Label1, form->Label2, form->Label3, form->Label5 })
        l->show();
    // Together with the loop above this turns the start-up visibility of all five messages round,
    // so the reset has to correct each of them.
    form->Label4->hide();
    PlayerGrid[7]->setBrushColor(ui::clMaroon);
    PlayerGrid[7]->setEnabled(false);
    PlayerGrid[8]->setBrushColor(ui::clWindowFrame);
    PlayerGrid[8]->setEnabled(false);
    // Both grids are changed, the hidden one too: its cells start black, so a fleet left over from
    // a game would show up in the comparison.
    FleetGrid[100]->setBrushColor(ui::clWhite);
    FleetGrid[101]->setBrushColor(ui::clGray);
    form->Memo2->add("line");
    CurrentFileName = "/tmp/a.txt";

    ui::sendClick(*form->Zurcksetzen1);
    EXPECT_EQ(captureState(*form), startUp);
    EXPECT_EQ(form->Memo2->lineCount(), 0u);
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(WindowTest, EveryWayOfClosingEndsTheApplication)
{
    struct Way {
        const char* name;
        void (*close)(TForm1&);
    };
    for (const Way& w : {
             Way { "BitBtn1", [](TForm1& f) { ui::sendClick(*f.BitBtn1); } },
             Way { "Beenden", [](TForm1& f) { ui::sendClick(*f.Beenden1); } },
             Way { "close box", [](TForm1& f) { f.close(); } },
         }) {
        SCOPED_TRACE(w.name);
        // Closing uses up the form, so each way gets a new one. The framework's own SetUp comes
        // before the first of these calls and its TearDown after the last, so the pairs stay
        // balanced.
        TearDown();
        SetUp();
        form->GroupBox3->setEnabled(true); // in any phase
        // Only the difference counts, which keeps quits from earlier rounds out of the check.
        // Exactly one more is expected, so a closing that quits twice fails as well.
        const int quitsBefore = desktop.quits;
        w.close(*form);
        EXPECT_TRUE(form->isClosed());
        EXPECT_EQ(desktop.quits, quitsBefore + 1); // the application ends

        // Closing must not ask for confirmation, not even with the board enabled.
        EXPECT_TRUE(desktop.questions.empty());
    }
}

TEST_F(WindowTest, ToolButtonsRunTheirMenuCommands)
{
    // Without a remembered name both save commands ask for one; the open
    // command asks too. A cancelled dialog changes nothing.
    const auto before = captureState(*form);
    ui::sendClick(*form->SpeedButton2);
    ui::sendClick(*form->SpeedButton1);
    // An unchanged state alone would also result if the clicks did nothing. Two dialogs for two
    // clicks show that the commands ran.
    EXPECT_EQ(desktop.fileDialogsRun, 2);
    EXPECT_EQ(captureState(*form), before);
}

} // namespace
