#include "app/desktop_texts.h"
#include "app/run_game.h"
#include "ui/application.h"
#include "ui/win32/win32_desktop.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    ui::Application::instance().setTexts(germanDesktopTexts());
    // The icon of the resources (tovrandel.rc), and the stand-in fonts that
    // scripts/build-windows.sh puts beside the program.
    ui::win32::Win32Desktop desktop(
        { .icon = LoadIconW(instance, MAKEINTRESOURCEW(1)), .fontFolder = L"fonts" });
    runGame(desktop);
    return 0;
}
