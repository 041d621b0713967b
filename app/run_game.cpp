#include "app/run_game.h"

#include "app/form1.h"
#include "runtime/file_save.h"
#include "ui/application.h"

void runGame(ui::Desktop& desktop)
{
    // What saves killed in an earlier run left where the game keeps its
    // copies; a saved file's own folder is seen to when it is saved again.
    runtime::cleanUpAfterKilledSaves();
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
