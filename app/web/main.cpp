/*
 * Sets the German texts, then makes the web desktop and runs the game.
 */
#include "app/desktop_texts.h"
#include "app/run_game.h"
#include "ui/application.h"
#include "ui/web/web_desktop.h"

int main()
{
    ui::Application::instance().setTexts(germanDesktopTexts());
    ui::web::WebDesktop desktop;
    runGame(desktop);
    return 0;
}
