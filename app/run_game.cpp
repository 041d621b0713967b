#include "app/run_game.h"

#include "app/form1.h"
#include "ui/application.h"

void runGame(ui::Desktop& desktop)
{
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
}
