// The yardstick for the game's start-up: a Qt main window of the game's size
// with what its fonts cost, and nothing of the game. A menu bar, a push
// button, a line edit and labels in the three families and the pixel sizes
// the game shows (Liberation Sans for the classic sans serif, Carlito for
// Calibri, URW Bookman for Bookman Old Style).
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

QFont font(const char* family, int pixels, bool bold, bool italic)
{
    QFont f { QString::fromLatin1(family) };
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel* label(QWidget* parent, const char* text, const QFont& f, int x, int y)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setFont(f);
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Fonts");
    const QFont sans = font("Liberation Sans", 11, false, false);
    window.setFont(sans);
    QMenu* game = window.menuBar()->addMenu("&Spiel");
    game->addAction("&Starten");
    game->addAction("&Beenden");
    window.menuBar()->addMenu("&Datei")->addAction("Ö&ffnen...");

    auto* client = new QWidget;
    window.setCentralWidget(client);
    label(client, "Spiel:", font("URW Bookman", 28, true, false), 24, 16);
    label(client, "Treffer!", font("Carlito", 21, true, true), 40, 320);
    label(client, "A", font("Carlito", 12, true, false), 340, 30);
    label(client, "Versuche insgesamt:", sans, 40, 420);
    auto* button = new QPushButton("Spiel starten", client);
    button->setGeometry(64, 112, 185, 25);
    auto* edit = new QLineEdit("2025", client);
    edit->setReadOnly(true);
    edit->setGeometry(40, 440, 105, 21);

    window.setGeometry(200, 146, 1051, 782);
    window.show();
    return app.exec();
}
