/*
 * Builds the complete set of German desktop strings by value. The program entries hand it to
 * Application::setTexts before they create their desktop, so the texts are in place when the
 * desktop starts.
 */
#pragma once

#include "ui/desktop_texts.h"

// The desktop's own texts in German, handed to the application at start by
// each program entry and by the tests.
inline ui::DesktopTexts germanDesktopTexts()
{
    ui::DesktopTexts t;
    t.questionTitle = "Bestätigung";
    // The ampersand marks the access key, here J; two buttons in one box need different letters.
    t.yes = "&Ja";
    t.no = "&Nein";
    t.errorTitle = "Fehler";
    t.warningTitle = "Warnung";
    t.ok = "OK";
    t.openTitle = "Öffnen";
    t.saveTitle = "Speichern unter";
    t.dialogNameTooLong = "Der gewählte Dateiname ist zu lang für das Dialogfeld. Es wurde nichts"
                          " gelesen oder geschrieben; bitte einen kürzeren Namen wählen";
    // The %1 is a placeholder for the error and must survive any rewording. Adjacent literals are
    // joined without a gap, so the second one starts with a space.
    t.dialogFailed = "Das Dateidialogfeld ist mit dem Fehler %1 gescheitert. Es wurde nichts"
                     " gelesen oder geschrieben";
    t.closeCaption = "S&chließen";
    t.pressAction = "Drücken";
    t.fileNameLabel = "Dateiname:";
    t.cancel = "Abbrechen";
    t.closedText = "Tovrandel ist beendet.";
    t.startAgain = "Neu starten";
    t.locale = "de_DE";
    // Case matters: MM is the month, mm the minutes.
    t.dateFormat = "dd.MM.yyyy HH:mm";
    t.columns = { "Name", "Größe", "Typ", "Änderungsdatum" };
    t.driveType = "Laufwerk";
    t.folderType = "Verzeichnis";
    t.fileType = "Datei";
    t.linkType = "Verknüpfung";
    t.specialFileType = "Sonderdatei";
    t.widestType = "Einfaches Textdokument";
    t.widestPlace = "Dateisystem";
    t.anyProgram = "Das Programm";
    t.noDesktop = "%1 braucht eine grafische Oberfläche, aber es ist keine erreichbar.";
    t.noWaylandPlugin = "%1 findet eine Wayland-Oberfläche, aber Qts Wayland-Modul fehlt; es lässt"
                        " sich mit \"sudo apt install qt6-wayland\" installieren.";
    return t;
}
