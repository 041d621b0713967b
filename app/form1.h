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
    TForm1();

    ui::Panel* Panel1 = nullptr;
    ui::GroupBox* GroupBox1 = nullptr;
    ui::GroupBox* GroupBox2 = nullptr;
    ui::GroupBox* GroupBox3 = nullptr;
    ui::Button* Button1 = nullptr;
    ui::Button* Button2 = nullptr;
    ui::BitButton* BitBtn1 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Edit* Edit1 = nullptr;
    ui::Edit* Edit2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Edit* Edit3 = nullptr;
    ui::Edit* Edit4 = nullptr;
    ui::StaticText* StaticText1 = nullptr;
    ui::StaticText* StaticText2 = nullptr;
    ui::StaticText* StaticText3 = nullptr;
    ui::StaticText* StaticText4 = nullptr;
    ui::StaticText* StaticText5 = nullptr;
    ui::StaticText* StaticText6 = nullptr;
    ui::Edit* Edit5 = nullptr;
    ui::Edit* Edit6 = nullptr;
    ui::StaticText* StaticText7 = nullptr;
    ui::GroupBox* GroupBox4 = nullptr;
    ui::Memo* Memo1 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::MainMenu* MainMenu1 = nullptr;
    ui::MenuItem* Datei1 = nullptr;
    ui::MenuItem* ffnen1 = nullptr;
    ui::MenuItem* Speichern1 = nullptr;
    ui::MenuItem* Speichernunter1 = nullptr;
    ui::MenuItem* Spiel1 = nullptr;
    ui::MenuItem* Starten1 = nullptr;
    ui::MenuItem* Zurcksetzen1 = nullptr;
    ui::MenuItem* Beenden1 = nullptr;
    ui::SaveDialog* SaveDialog1 = nullptr;
    ui::OpenDialog* OpenDialog1 = nullptr;
    ui::Memo* Memo2 = nullptr;
    ui::Label* Label6 = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;
    ui::SpeedButton* SpeedButton2 = nullptr;

    void FormCreate(ui::Control* Sender);
    void shape_MouseDown(
        ui::Control* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void Button1Click(ui::Control* Sender);
    void Button2Click(ui::Control* Sender);
    void Beenden1Click(ui::Control* Sender);
    void Speichernunter(ui::Control* Sender);
    void Speichern(ui::Control* Sender);
    void ffnen(ui::Control* Sender);
    void SpeedButton2Click(ui::Control* Sender);
    void SpeedButton1Click(ui::Control* Sender);

private:
    void applyStoredLayout();
};
