#include "app/form1.h"
#include "ui/application.h"
#include "ui/qt/qt_desktop.h"

int main(int argc, char** argv)
{
    ui::qt::QtDesktop desktop(argc, argv);
    ui::Application& app = ui::Application::instance();
    app.setDesktop(&desktop);
    // The names the menu entry gives (StartupWMClass, its file name) and the
    // icon compiled in from packaging/icons/png.
    desktop.setIdentity({ .className = "tovrandel",
        .desktopFileName = "io.github.tovrandel.Tovrandel",
        .iconFolder = ":/window-icon" });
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
