/*
 * Builds the window's tree of controls in its start state and keeps a pointer to each in the
 * form's members. The constructor runs applyStoredLayout before bindStoredEvents and FormCreate,
 * because the bindings go through these pointers. Inside the layout a parent has to be made before
 * its children, and the small helpers put what messages, counters and captions have in common in
 * one place. Start texts come from counter_start.h, which Button2Click uses too, so a reset game
 * shows the same counters as a new one.
 */
#include "app/form1.h"

#include "app/counter_start.h"
#include "board/cell_index.h"

#include <utility>

namespace {

const ui::Font kTitleFont { "Bookman Old Style", 28, true, false, ui::clOlive };
// The black is never shown: statusLabel, the one user of this font, copies it and puts in each
// message's own colour.
const ui::Font kMessageFont { "Calibri", 21, true, true, ui::clBlack };

// Bounds are left, top, width and height, counted from the parent's corner. The form makes the
// control and releases it with itself, so the returned pointer must not be deleted.
template <class T>
T* place(
    TForm1& form, ui::Control* parent, const char* name, ui::Rect bounds, std::string caption = {})
{
    T* c = form.make<T>(parent);
    c->setName(name);
    c->setBounds(bounds);
    c->setCaption(std::move(caption));
    return c;
}

ui::MenuItem* menuItem(TForm1& form, ui::Control* parent, const char* name, const char* caption)
{
    ui::MenuItem* item = form.make<ui::MenuItem>(parent);
    item->setName(name);
    item->setCaption(caption);
    return item;
}

// Reads form.GroupBox2, as counter and counterCaption do, so that member has to be set before the
// first call.
ui::Label* statusLabel(TForm1& form, const char* name, ui::Rect bounds, const char* caption,
    ui::Color color, bool visible)
{
    auto* label = place<ui::Label>(form, form.GroupBox2, name, bounds, caption);
    ui::Font font = kMessageFont;
    font.color = color;
    label->setFont(font);
    label->setVisible(visible);
    // A message that appears is news for a screen reader.
    label->setAnnounced(true);
    return label;
}

// Counters differ in place, text and tab order but share the size 105 by 21. Read-only stops
// typing, while the program still changes them through setText.
ui::Edit* counter(TForm1& form, const char* name, int left, int top, std::string text, int tabOrder)
{
    auto* edit
        = place<ui::Edit>(form, form.GroupBox2, name, { left, top, 105, 21 }, std::move(text));
    edit->setReadOnly(true);
    edit->setTabOrder(tabOrder);
    return edit;
}

// A caption starts 16 pixels above its counter, for example StaticText2 at 96 over Edit2 at 112.
ui::StaticText* counterCaption(TForm1& form, const char* name, ui::Rect bounds, const char* caption)
{
    return place<ui::StaticText>(form, form.GroupBox2, name, bounds, caption);
}

} // namespace

// What the form designer would have stored: every control with its place,
// texts, fonts, colours and states. Its event bindings reach into every game
// folder, so they are made above them all (app/event_bindings.cpp).
void TForm1::applyStoredLayout()
{
    setName("Form1");
    setCaption("Form1");
    setBounds({ 200, 146, 1067, 821 });
    // The panel has to fit this client area: it ends at 8 + 1033 = 1041 of 1051 across and at 8 +
    // 745 = 753 of 762 down.
    setClientSize(1051, 762);
    setColor(ui::clBtnFace);
    setFont({ "MS Sans Serif", 11, false, false, ui::clWindowText });
    // A back end may show the window at another whole number of pixels per
    // board cell, so that cells stay square with lines of equal width. At 12
    // every text is still legible (the window's font is 8 pixels high) and
    // the rules text still shows all its lines, and the window with panels
    // and frame fits 1280 x 720; 30 is twice the layout.
    setZoomRange({ .layoutCell = board::kCellSize, .smallestCell = 12, .largestCell = 30 });

    Panel1 = place<ui::Panel>(*this, this, "Panel1", { 8, 8, 1033, 745 });
    // The left column stacks GroupBox1, 2 and 4 beside the board. Both columns end at the same
    // height: 552 + 177 = 729 for GroupBox4 and 16 + 713 = 729 for GroupBox3. Resizing one box
    // means moving its neighbours.
    GroupBox1
        = place<ui::GroupBox>(*this, Panel1, "GroupBox1", { 16, 88, 265, 177 }, "Spielsteuerung");
    GroupBox2 = place<ui::GroupBox>(*this, Panel1, "GroupBox2", { 16, 272, 265, 273 }, "Übersicht");
    GroupBox3 = place<ui::GroupBox>(*this, Panel1, "GroupBox3", { 296, 16, 721, 713 }, "Spielfeld");
    // Tab orders count within one parent, so the buttons inside GroupBox1 start at 0 again.
    GroupBox1->setTabOrder(0);
    GroupBox2->setTabOrder(1);
    GroupBox3->setTabOrder(2);
    GroupBox2->setEnabled(false);
    // The board takes no shots before a game is started; Button2Click disables it again on a
    // reset.
    GroupBox3->setEnabled(false);

    Button1 = place<ui::Button>(*this, GroupBox1, "Button1", { 40, 24, 185, 25 }, "Spiel starten");
    Button1->setTabOrder(0);
    // Started from the keyboard, the next Space shoots; the focus passing on
    // to "Spiel zurücksetzen" would reset the game instead.
    Button1->setFocusAfterDisabling(GroupBox3);
    Button2
        = place<ui::Button>(*this, GroupBox1, "Button2", { 40, 64, 185, 25 }, "Spiel zurücksetzen");
    Button2->setTabOrder(1);
    BitBtn1 = place<ui::BitButton>(*this, GroupBox1, "BitBtn1", { 40, 104, 185, 25 });
    // No caption is passed here and bindStoredEvents gives this button no handler, so it depends
    // on its kind for both.
    BitBtn1->setButtonKind(ui::BitButton::Kind::Close);
    BitBtn1->setTabOrder(2);

    Label1 = statusLabel(*this, "Label1", { 16, 48, 63, 26 }, "Treffer!", ui::clGreen, false);
    Label2 = statusLabel(*this, "Label2", { 144, 48, 84, 26 }, "Daneben!", ui::clMaroon, false);
    // The counters' tab order follows their place on the window, row by row from the left, and not
    // their numbers: Edit2, Edit3, Edit1, Edit6, Edit4, Edit5.
    Edit1 = counter(*this, "Edit1", 16, 176, app::kNothingCounted, 2);
    Edit2 = counter(*this, "Edit2", 16, 112, app::kNothingCounted, 0);
    // Label3, Label4 and Label5 overlap on the line at 16, so showing one means hiding the other
    // two. Label1 and Label2 have the line at 48 and do not touch, since 16 + 63 = 79 lies left of
    // 144.
    Label3 = statusLabel(
        *this, "Label3", { 8, 16, 250, 26 }, "Du hast alle Schiffe versenkt!", ui::clOlive, false);
    Edit3 = counter(*this, "Edit3", 144, 112, app::kNothingCounted, 1);
    Edit4 = counter(*this, "Edit4", 16, 240, app::kNothingCounted, 4);

    StaticText1 = place<ui::StaticText>(*this, Panel1, "StaticText1", { 16, 8, 85, 36 }, "Spiel:");
    StaticText1->setFont(kTitleFont);
    StaticText1->setTabOrder(3);
    StaticText2 = counterCaption(*this, "StaticText2", { 16, 96, 38, 17 }, "Treffer:");
    StaticText3 = counterCaption(*this, "StaticText3", { 144, 96, 51, 17 }, "Daneben:");
    StaticText4 = counterCaption(*this, "StaticText4", { 16, 224, 84, 17 }, "Schiffe versenkt:");
    StaticText5
        = counterCaption(*this, "StaticText5", { 144, 224, 111, 17 }, "noch fehlende Schiffe:");
    StaticText6 = counterCaption(*this, "StaticText6", { 16, 160, 102, 17 }, "Versuche insgesamt:");

    // These two follow the fleet and board constants. The rules text in Memo1 is written by hand
    // and lists 1 + 2 + 3 + 4 = 10 ships, so a change to the fleet has to be made there as well.
    Edit5 = counter(*this, "Edit5", 144, 240, app::shipsMissingAtStart(), 5);
    Edit6 = counter(*this, "Edit6", 144, 176, app::cellsLeftAtStart(), 3);
    StaticText7 = counterCaption(*this, "StaticText7", { 144, 160, 78, 17 }, "restliche Felder:");

    // A screen reader names each counter by the caption above it.
    for (auto [edit, caption] :
        { std::pair { Edit2, StaticText2 }, { Edit3, StaticText3 }, { Edit1, StaticText6 },
            { Edit6, StaticText7 }, { Edit4, StaticText4 }, { Edit5, StaticText5 } })
        edit->setAccessibleName(caption->caption());

    GroupBox4 = place<ui::GroupBox>(*this, Panel1, "GroupBox4", { 16, 552, 265, 177 }, "Hinweise");
    GroupBox4->setTabOrder(4);
    GroupBox4->setEnabled(false);
    Memo1 = place<ui::Memo>(*this, GroupBox4, "Memo1", { 16, 24, 233, 137 });
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(GroupBox4->caption());
    for (const char* line : {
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
         })
        Memo1->add(line);

    // The one message visible at the start; Button2Click brings it back and hides the other four.
    Label4 = statusLabel(
        *this, "Label4", { 56, 16, 140, 26 }, "Starte das Spiel!", ui::clMaroon, true);
    Label5
        = statusLabel(*this, "Label5", { 64, 16, 133, 26 }, "Schiff versenkt!", ui::clGreen, false);

    MainMenu1 = make<ui::MainMenu>(this);
    MainMenu1->setName("MainMenu1");
    setMenu(MainMenu1);
    Datei1 = menuItem(*this, MainMenu1, "Datei1", "&Datei");
    ffnen1 = menuItem(*this, Datei1, "ffnen1", "Öffnen...");
    Speichern1 = menuItem(*this, Datei1, "Speichern1", "Speichern");
    Speichernunter1 = menuItem(*this, Datei1, "Speichernunter1", "Speichern unter...");
    Spiel1 = menuItem(*this, MainMenu1, "Spiel1", "&Spiel");
    // Starten1 and Zurcksetzen1 run the same handlers as Button1 and Button2. Code that enables or
    // disables Button1 has to do the same to Starten1, as Button2Click does.
    Starten1 = menuItem(*this, Spiel1, "Starten1", "Starten");
    Zurcksetzen1 = menuItem(*this, Spiel1, "Zurcksetzen1", "Zurücksetzen");
    Beenden1 = menuItem(*this, Spiel1, "Beenden1", "Beenden");

    // The assignments inside the list also fill the two members; the casts give both entries the
    // one type the list needs.
    for (ui::FileDialog* dialog :
        { static_cast<ui::FileDialog*>(SaveDialog1 = make<ui::SaveDialog>()),
            static_cast<ui::FileDialog*>(OpenDialog1 = make<ui::OpenDialog>()) }) {
        dialog->setFilter("Textdateien|*.txt");
        dialog->setDefaultExt("txt");
    }

    Memo2 = place<ui::Memo>(*this, GroupBox3, "Memo2", { 0, 0, 185, 89 });
    // The memo lies over the board's top left corner, so it has to stay hidden or it would cover
    // cells there. Its lines can still be written and read by the program.
    Memo2->setVisible(false);
    Memo2->setEnabled(false);
    Memo2->setReadOnly(true);

    Label6 = place<ui::Label>(*this, Panel1, "Label6", { 16, 48, 260, 32 }, "Tovrandel");
    Label6->setFont(kTitleFont);

    SpeedButton1 = place<ui::SpeedButton>(*this, GroupBox1, "SpeedButton1", { 150, 136, 30, 30 });
    SpeedButton1->setGlyph(ui::Glyph::OpenFolder);
    // The button shows a glyph and no caption, so the hint is what names its action in words.
    SpeedButton1->setHint("Datei öffnen");
    SpeedButton1->setShowHint(true);
    SpeedButton2 = place<ui::SpeedButton>(*this, GroupBox1, "SpeedButton2", { 80, 136, 30, 30 });
    SpeedButton2->setGlyph(ui::Glyph::SaveDisk);
    SpeedButton2->setHint("Speichern");
    SpeedButton2->setShowHint(true);
}

void TForm1::Beenden1Click(ui::Control*)
{
    // This closes the window but does not destroy the form, which runGame holds as a local
    // variable and releases after app.run() has returned.
    close();
}
