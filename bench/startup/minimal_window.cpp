// The yardstick for the game's start-up: the least a Qt Widgets program does
// to show a window of the game's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.setGeometry(200, 146, 1051, 782);
    window.show();
    return app.exec();
}
