#include "app/form1.h"
#include "ui/application.h"

int main()
{
    ui::Application& app = ui::Application::instance();
    TForm1 Form1;
    app.setMainForm(&Form1);
    app.run();
    return 0;
}
