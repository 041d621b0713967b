#include "app/form1.h"
#include "ui/application.h"
#include "ui/win32/win32_desktop.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // The icon of the resources (tovrandel.rc), and the stand-in fonts that
    // scripts/build-windows.sh puts beside the program.
    ui::win32::Win32Desktop desktop(
        { .icon = LoadIconW(instance, MAKEINTRESOURCEW(1)), .fontFolder = L"fonts" });
    ui::Application& app = ui::Application::instance();
    app.setDesktop(&desktop);
    {
        // The window with all its controls is released before the desktop.
        TForm1 Form1;
        app.setMainForm(&Form1);
        app.run();
        app.setMainForm(nullptr);
    }
    app.setDesktop(nullptr);
    return 0;
}
