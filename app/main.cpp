#include "app/desktop_texts.h"
#include "app/run_game.h"
#include "ui/application.h"
#include "ui/qt/qt_desktop.h"

int main(int argc, char** argv)
{
    // The game takes no command-line options, and Qt's own ("-reverse",
    // "-style", "-qwindowgeometry", ...) would change its window: Qt sees
    // the program's name only. Its environment variables still apply.
    static char fallbackName[] = "tovrandel";
    char* programName = argc > 0 && argv[0] ? argv[0] : fallbackName;
    char* qtArgv[] = { programName, nullptr };
    int qtArgc = 1;
    // Before the desktop, which speaks them from its start.
    ui::Application::instance().setTexts(germanDesktopTexts());
    // The game's name, the names the menu entry gives (StartupWMClass, its
    // file name) and the icon compiled in from packaging/icons/png.
    ui::qt::QtDesktop desktop(qtArgc, qtArgv,
        { .name = "Tovrandel",
            .className = "tovrandel",
            .desktopFileName = "io.github.tovrandel.Tovrandel",
            .iconFolder = ":/window-icon" });
    runGame(desktop);
    return 0;
}
