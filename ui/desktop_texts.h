#pragma once

#include <array>
#include <string>

namespace ui {

// Every text the desktop shows on its own, in the user's language. The
// application hands it over at start (Application::setTexts); the component
// layer and the back ends hold none of their own, so a back end shows what
// it is given and a language is one table.
struct DesktopTexts {
    // The question box and its buttons, with their access keys.
    std::string questionTitle;
    std::string yes;
    std::string no;
    // The error box and its one button.
    std::string errorTitle;
    std::string ok;
    // The warning box, with the same button.
    std::string warningTitle;
    // The file dialogs' window titles.
    std::string openTitle;
    std::string saveTitle;
    // A file dialog that cannot hand back the name chosen, and one that
    // failed otherwise ("%1" its error number); nothing has been read or
    // written.
    std::string dialogNameTooLong;
    std::string dialogFailed;
    // A close button's caption where the layout gives none.
    std::string closeCaption;
    // What a screen reader says pressing a button does.
    std::string pressAction;
    // Where the desktop asks for a file's name itself (a browser without a
    // save picker): the field's caption and the button that gives up.
    std::string fileNameLabel;
    std::string cancel;
    // Where the desktop cannot close the window (a browser's tab): what it
    // shows instead, and the button that starts the program again.
    std::string closedText;
    std::string startAgain;

    // The language of the desktop's own dialogs, as "de_DE": their dates,
    // sizes and the toolkit's own translations.
    std::string locale;
    // Dates in a file dialog's list, as Qt writes formats: "dd.MM.yyyy HH:mm".
    std::string dateFormat;
    // The columns of a file dialog's list: name, size, type, date.
    std::array<std::string, 4> columns;
    // The type column for what the file's name says nothing about.
    std::string driveType;
    std::string folderType;
    std::string fileType;
    std::string linkType;
    std::string specialFileType;
    // The longest type a dialog is expected to show, and the longest place
    // of its side bar, which its columns are sized for.
    std::string widestType;
    std::string widestPlace;

    // Said on the terminal when no desktop can be reached; "%1" is the
    // program's name, or `anyProgram` without one.
    std::string anyProgram;
    std::string noDesktop;
    std::string noWaylandPlugin;
};

// `text` with each "%1" replaced by `value`.
std::string withArgument(std::string text, const std::string& value);

} // namespace ui
