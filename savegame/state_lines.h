#pragma once

#include "app/form1.h"
#include "savegame/file_format.h"

#include <array>

// Lines 1 to 13 of a saved game: what the window shows besides the board,
// each line bound to the control it is written from and read back into.
namespace savegame {

// Lines 1 to 6: the counters' texts, as they stand.
inline constexpr std::array<ui::Edit * TForm1::*, kCounterLineCount> kCounterLines = {
    &TForm1::Edit2, // hits
    &TForm1::Edit3, // misses
    &TForm1::Edit1, // shots in total
    &TForm1::Edit6, // cells left
    &TForm1::Edit4, // ships sunk
    &TForm1::Edit5, // ships still missing
};

// Lines 7 to 13: "1" or "0".
struct FlagLine {
    bool (*get)(const TForm1& form);
    void (*set)(TForm1& form, bool on);
};

template <ui::Label* TForm1::*label>
constexpr FlagLine labelShown {
    [](const TForm1& form) { return (form.*label)->visible(); },
    [](TForm1& form, bool on) { (form.*label)->setVisible(on); },
};

inline constexpr std::array<FlagLine, kFlagLineCount> kFlagLines = {
    labelShown<&TForm1::Label3>, // "Du hast alle Schiffe versenkt!"
    labelShown<&TForm1::Label4>, // "Starte das Spiel!"
    labelShown<&TForm1::Label5>, // "Schiff versenkt!"
    labelShown<&TForm1::Label1>, // "Treffer!"
    labelShown<&TForm1::Label2>, // "Daneben!"
    // A game has been started: stored the other way round from the start
    // button, which shares its state with its menu command.
    FlagLine {
        [](const TForm1& form) { return !form.Button1->enabled(); },
        [](TForm1& form, bool on) {
            form.Button1->setEnabled(!on);
            form.Starten1->setEnabled(!on);
        },
    },
    // The board takes shots.
    FlagLine {
        [](const TForm1& form) { return form.GroupBox3->enabled(); },
        [](TForm1& form, bool on) { form.GroupBox3->setEnabled(on); },
    },
};

} // namespace savegame
