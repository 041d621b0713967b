#include "app/form1.h"
#include "board/colors.h"
#include "ui/application.h"

// The window's constructor and the event bindings of its stored layout. The
// handlers are defined in every game folder, so this file is built above them
// all (tovrandel_game), and nothing below it names a handler of a folder it
// does not stand on.

TForm1::TForm1()
{
    // An unshot cell shows the desktop's highlight; it must not pass for a
    // shot one. A settled hit looks the same on every desktop.
    ui::Application& app = ui::Application::instance();
    app.setHighlightUnlike(
        { board::kShotColors.begin(), board::kShotColors.end() }, board::kUnshotInstead);
    app.pinSystemColor(ui::SystemColor::WindowFrame, board::kSettledHitGray);
    applyStoredLayout();
    bindStoredEvents();
    onCreate = [this](ui::Control* sender) { FormCreate(sender); };
    created();
}

void TForm1::bindStoredEvents()
{
    auto bind = [this](ui::Clickable* control, void (TForm1::*handler)(ui::Control*)) {
        control->onClick = [this, handler](ui::Control* sender) { (this->*handler)(sender); };
    };
    bind(Button1, &TForm1::Button1Click);
    bind(Button2, &TForm1::Button2Click);
    bind(ffnen1, &TForm1::ffnen);
    bind(Speichern1, &TForm1::Speichern);
    bind(Speichernunter1, &TForm1::Speichernunter);
    bind(Starten1, &TForm1::Button1Click);
    bind(Zurcksetzen1, &TForm1::Button2Click);
    bind(Beenden1, &TForm1::Beenden1Click);
    bind(SpeedButton1, &TForm1::SpeedButton1Click);
    bind(SpeedButton2, &TForm1::SpeedButton2Click);
}

void TForm1::SpeedButton1Click(ui::Control* Sender)
{
    ffnen(Sender);
}

void TForm1::SpeedButton2Click(ui::Control* Sender)
{
    Speichern(Sender);
}
