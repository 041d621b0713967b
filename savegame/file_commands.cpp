#include "app/form1.h"
#include "app/module_state.h"
#include "savegame/file_format.h"
#include "savegame/reader.h"
#include "savegame/writer.h"
#include "ui/application.h"
#include "ui/desktop.h"

#include <filesystem>

namespace {

// The dialogs open where the game in hand lives; with none, where the
// player went last.
void openAtCurrentFile(ui::FileDialog& dialog)
{
    dialog.setInitialDir(std::filesystem::path(CurrentFileName).parent_path().string());
}

// The buffer into the file. Where the file system refused the lock (a
// network share) the save went through unguarded, and the player hears of
// it: another copy of the game could have saved the file at the same time.
void saveBuffer(TForm1& form, const std::string& fileName)
{
    if (!form.Memo2->saveToFile(fileName).locked)
        ui::Application::instance().desktop().showWarning(
            "Datei " + fileName + " wurde gespeichert, konnte dabei aber nicht gesperrt werden.");
}

void writeIntoBuffer(TForm1& form)
{
    form.Memo2->clear();
    savegame::writeGame(form, *form.Memo2);
}

// Save as from its dialog on, with the game's lines already in the buffer,
// so the file holds the game as it stood when the command was given.
void saveThroughDialog(TForm1& form)
{
    openAtCurrentFile(*form.SaveDialog1);
    if (!form.SaveDialog1->execute())
        return;
    const std::string fileName = form.SaveDialog1->fileName();
    if (ui::fileExists(fileName)
        && !ui::confirm("Die Datei " + fileName + " existiert bereits. Überschreiben?"))
        return;
    saveBuffer(form, fileName);
    CurrentFileName = fileName;
}

} // namespace

// "Öffnen...": a file that cannot be read stops here with the layer's error;
// one the reader refuses is dropped without a word. Either way the game and
// the remembered name stay as they were.
void TForm1::ffnen(ui::Control*)
{
    openAtCurrentFile(*OpenDialog1);
    if (!OpenDialog1->execute())
        return;
    const std::string fileName = OpenDialog1->fileName();
    Memo2->loadFromFile(fileName, savegame::kReadLimits);
    if (!savegame::readGame(*this, *Memo2))
        return;
    Memo2->clear();
    CurrentFileName = fileName;
}

// "Speichern": silently to the remembered file, otherwise as "Speichern
// unter...".
void TForm1::Speichern(ui::Control*)
{
    writeIntoBuffer(*this);
    if (!CurrentFileName.empty()) {
        saveBuffer(*this, CurrentFileName);
        return;
    }
    saveThroughDialog(*this);
}

void TForm1::Speichernunter(ui::Control*)
{
    writeIntoBuffer(*this);
    saveThroughDialog(*this);
}
