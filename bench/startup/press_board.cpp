// The yardstick for a shot: a window of the game's size whose 45 x 45 board
// repaints the one cell pressed, in the game's cell colours, and nothing else.
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>

namespace {

constexpr int kSide = 45;
constexpr int kCell = 15;

class Board : public QWidget {
public:
    explicit Board(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        colours_.fill(palette().color(QPalette::Highlight));
        resize(kSide * kCell, kSide * kCell);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        const QRect r = event->rect();
        const int c0 = r.left() / kCell, c1 = std::min(kSide - 1, r.right() / kCell);
        const int r0 = r.top() / kCell, r1 = std::min(kSide - 1, r.bottom() / kCell);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                const QRect cell(col * kCell, row * kCell, kCell, kCell);
                p.fillRect(cell, Qt::black);
                p.fillRect(cell.adjusted(1, 1, -1, -1), colours_[row * kSide + col]);
            }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint pos = event->position().toPoint();
        const int col = pos.x() / kCell, row = pos.y() / kCell;
        if (col < 0 || row < 0 || col >= kSide || row >= kSide)
            return;
        colours_[row * kSide + col] = QColor(0, 128, 0);
        update(col * kCell, row * kCell, kCell, kCell);
    }

private:
    std::array<QColor, kSide * kSide> colours_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Board");
    // Where the game has its board's top-left cell, below its menu bar.
    new Board(&window);
    window.findChild<Board*>()->move(334, 72);
    window.setGeometry(200, 146, 1051, 782);
    window.show();
    return app.exec();
}
