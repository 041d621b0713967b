#pragma once

#include "ui/bit_button.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

// The game's one window. It declares its components and its event handlers,
// and nothing else; the game's state lives in these controls and in the
// module-level variables beside them.
class TForm1 : public ui::Form {
public:
    TForm1(); // app/event_bindings.cpp

    // The window's controls, by their designer names.
    ui::Panel* Panel1 = nullptr; // the raised panel that holds everything
    ui::GroupBox* GroupBox1 = nullptr; // "Spielsteuerung": the game buttons
    ui::GroupBox* GroupBox2 = nullptr; // "Übersicht": counters and messages
    ui::GroupBox* GroupBox3 = nullptr; // "Spielfeld": the board; enabled while it takes shots
    ui::Button* Button1 = nullptr; // "Spiel starten"
    ui::Button* Button2 = nullptr; // "Spiel zurücksetzen"
    ui::BitButton* BitBtn1 = nullptr; // "Schließen"
    ui::Label* Label1 = nullptr; // "Treffer!"
    ui::Label* Label2 = nullptr; // "Daneben!"
    ui::Edit* Edit1 = nullptr; // counter: shots in total
    ui::Edit* Edit2 = nullptr; // counter: hits
    ui::Label* Label3 = nullptr; // "Du hast alle Schiffe versenkt!"
    ui::Edit* Edit3 = nullptr; // counter: misses
    ui::Edit* Edit4 = nullptr; // counter: ships sunk
    ui::StaticText* StaticText1 = nullptr; // "Spiel:" beside the title
    ui::StaticText* StaticText2 = nullptr; // "Treffer:" over Edit2
    ui::StaticText* StaticText3 = nullptr; // "Daneben:" over Edit3
    ui::StaticText* StaticText4 = nullptr; // "Schiffe versenkt:" over Edit4
    ui::StaticText* StaticText5 = nullptr; // "noch fehlende Schiffe:" over Edit5
    ui::StaticText* StaticText6 = nullptr; // "Versuche insgesamt:" over Edit1
    ui::Edit* Edit5 = nullptr; // counter: ships still missing
    ui::Edit* Edit6 = nullptr; // counter: cells left
    ui::StaticText* StaticText7 = nullptr; // "restliche Felder:" over Edit6
    ui::GroupBox* GroupBox4 = nullptr; // "Hinweise": the rules text
    ui::Memo* Memo1 = nullptr; // the rules text
    ui::Label* Label4 = nullptr; // "Starte das Spiel!"
    ui::Label* Label5 = nullptr; // "Schiff versenkt!"
    ui::MainMenu* MainMenu1 = nullptr; // the menu bar
    ui::MenuItem* Datei1 = nullptr; // menu "Datei"
    ui::MenuItem* ffnen1 = nullptr; // "Öffnen..."
    ui::MenuItem* Speichern1 = nullptr; // "Speichern"
    ui::MenuItem* Speichernunter1 = nullptr; // "Speichern unter..."
    ui::MenuItem* Spiel1 = nullptr; // menu "Spiel"
    ui::MenuItem* Starten1 = nullptr; // "Starten", shares its state with Button1
    ui::MenuItem* Zurcksetzen1 = nullptr; // "Zurücksetzen"
    ui::MenuItem* Beenden1 = nullptr; // "Beenden"
    ui::SaveDialog* SaveDialog1 = nullptr; // the dialog of "Speichern unter..."
    ui::OpenDialog* OpenDialog1 = nullptr; // the dialog of "Öffnen..."
    ui::Memo* Memo2 = nullptr; // hidden line buffer between a saved game and the controls
    ui::Label* Label6 = nullptr; // the title "Tovrandel"
    ui::SpeedButton* SpeedButton1 = nullptr; // folder button: "Öffnen..."
    ui::SpeedButton* SpeedButton2 = nullptr; // diskette button: "Speichern"

    // The event handlers, by the file that defines each.

    // board/form_create.cpp
    void FormCreate(ui::Control* Sender);

    // fleet/game_start.cpp
    void Button1Click(ui::Control* Sender);

    // play/shot.cpp
    void shape_MouseDown(
        ui::Control* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);

    // app/reset.cpp
    void Button2Click(ui::Control* Sender);

    // app/form1.cpp
    void Beenden1Click(ui::Control* Sender);

    // app/event_bindings.cpp: each only calls a command of savegame/
    void SpeedButton2Click(ui::Control* Sender);
    void SpeedButton1Click(ui::Control* Sender);

    // savegame/file_commands.cpp
    void Speichernunter(ui::Control* Sender);
    void Speichern(ui::Control* Sender);
    void ffnen(ui::Control* Sender);

private:
    void applyStoredLayout(); // app/form1.cpp
    void bindStoredEvents(); // app/event_bindings.cpp
};
