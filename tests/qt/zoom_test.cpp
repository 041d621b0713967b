// The window at every zoom: the board's cells, the captions, presses and
// the zoom keys. The arithmetic itself is tested headless (tests/ui).
#include "app/module_state.h"
#include "board/cell_index.h"
#include "runtime/random.h"
#include "tests/qt/qt_fixture.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/graphic_kind.h"
#include "ui/qt/realise.h"
#include "ui/qt/style.h"
#include "ui/qt/widgets.h"
#include "ui/qt/zoom.h"
#include "ui/static_text.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using qt_testing::QtWindowTest;
using ui::qt::Zoom;

namespace {

const QString kScreenshots = QStringLiteral(TOVRANDEL_SCREENSHOT_DIR);

std::vector<Zoom> everyZoom(const ui::ZoomRange& range)
{
    std::vector<Zoom> all;
    for (int cell = range.smallestCell; cell <= range.largestCell; ++cell)
        all.push_back(Zoom(range, cell));
    return all;
}

QString colourName(QRgb rgb)
{
    return QColor(rgb).name();
}

class ZoomedWindowTest : public QtWindowTest {
protected:
    ui::qt::FormPeer& peer() { return *dynamic_cast<ui::qt::FormPeer*>(form->peer()); }
    void zoomTo(Zoom zoom)
    {
        peer().setZoom(zoom);
        peer().resizeWindow();
        settle();
    }
    QImage boardImage()
    {
        settle();
        return widget(*form->GroupBox3)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The runs of equal pixels along a line of the board, as (colour, length).
std::vector<std::pair<QRgb, int>> runs(const QImage& board, QPoint from, QPoint step, int count)
{
    std::vector<std::pair<QRgb, int>> out;
    for (int i = 0; i < count; ++i) {
        const QRgb p = board.pixel(from + i * step);
        if (out.empty() || out.back().first != p)
            out.push_back({ p, 0 });
        ++out.back().second;
    }
    return out;
}

// At every zoom each cell is a square of `cell` pixels: an outline of equal
// width round exactly its colour, every line between two cells as wide as
// the next, and no board pixel blended.
TEST_F(ZoomedWindowTest, CellsAreSquaresWithEqualLinesAtEveryZoom)
{
    struct PaintedCell {
        int k;
        ui::Color color;
    };
    const std::vector<PaintedCell> painted = {
        { 44, ui::clGreen },
        { 1980, ui::clMaroon },
        { 2024, ui::clWindowFrame },
        { 1012, ui::clMaroon },
        { 1013, ui::clGreen },
        { 1057, ui::clWindowFrame },
    };
    for (const PaintedCell& c : painted)
        PlayerGrid[c.k]->setBrushColor(c.color);
    const QRgb highlight = ui::qt::resolveColor(ui::clHighlight).rgb();
    for (const Zoom zoom : everyZoom(form->zoomRange())) {
        SCOPED_TRACE(zoom.cell());
        zoomTo(zoom);
        const QImage board = boardImage();
        const int n = zoom.cell();
        ASSERT_EQ(board.size(), ui::qt::toPixels(zoom, form->GroupBox3->bounds()).size());
        if (n == form->zoomRange().smallestCell || n == form->zoomRange().largestCell) {
            QDir().mkpath(kScreenshots);
            window->grab().save(kScreenshots + QStringLiteral("/window-zoom-%1.png").arg(n));
        }
        const int line = std::max(2, int(std::lround(2.0 * n / 15)));
        const int before = line / 2, after = line - before;

        auto colourOf = [&](int k) {
            for (const PaintedCell& c : painted)
                if (c.k == k)
                    return ui::qt::resolveColor(c.color).rgb();
            return highlight;
        };
        int wrong = 0;
        QString first;
        for (int k = 0; k < board::kCellCount; ++k) {
            const QPoint at(2 * n + (k % board::kSide) * n, 2 * n + (k / board::kSide) * n);
            const QRgb fill = colourOf(k);
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx) {
                    const bool outline
                        = dx < before || dx >= n - after || dy < before || dy >= n - after;
                    const QRgb expected = outline ? qRgb(0, 0, 0) : fill;
                    const QRgb seen = board.pixel(at + QPoint(dx, dy));
                    if (seen != expected && !wrong++)
                        first = QStringLiteral("cell %1 at +%2,+%3 is %4, not %5")
                                    .arg(k)
                                    .arg(dx)
                                    .arg(dy)
                                    .arg(colourName(seen), colourName(expected));
                }
        }
        EXPECT_EQ(wrong, 0) << first.toStdString();

        // Across and down through the middle: the lines between cells, then
        // the fills, all equal.
        const int middle = 2 * n + 22 * n + n / 2;
        for (const auto& l : { runs(board, { 2 * n, middle }, { 1, 0 }, 45 * n),
                 runs(board, { middle, 2 * n }, { 0, 1 }, 45 * n) }) {
            ASSERT_EQ(l.size(), 2u * 45 + 1);
            for (std::size_t i = 1; i + 1 < l.size(); ++i)
                EXPECT_EQ(l[i].second, i % 2 ? n - line : line) << "run " << i;
        }
    }
}

// Every caption, at every zoom and on desktops scaled by 1, 1.5 and 2, loses
// no ink to its clip; buttons, group boxes and the rules text hold their
// texts.
TEST_F(ZoomedWindowTest, EveryTextFitsAtEveryZoom)
{
    const std::vector<const ui::Control*> all = qt_testing::allControls(*form);
    for (const Zoom zoom : everyZoom(form->zoomRange())) {
        SCOPED_TRACE(zoom.cell());
        zoomTo(zoom);
        for (const ui::Control* c : all) {
            if (c->caption().empty())
                continue;
            const QFont font = ui::qt::toQFont(zoom.font(c->font()));
            const QString caption = ui::qt::toQString(c->caption());
            const QString shown = ui::qt::withoutMnemonic(caption);
            const QRect zoomed = ui::qt::toPixels(zoom, c->bounds());
            const QFontMetrics fm(font);
            if (dynamic_cast<const ui::Label*>(c) || dynamic_cast<const ui::StaticText*>(c)) {
                const int room = 8;
                const QRect box(QPoint(room, room), zoomed.size());
                const int m = ui::qt::kLabelOverhang;
                const QRect clip = box.adjusted(-m, -m, m, m);
                for (const double scale : { 1.0, 1.5, 2.0 }) {
                    const QSize size
                        = (box.size() + QSize(2 * room, 2 * room)) * scale + QSize(2, 2);
                    for (const double shift : { 0.0, 0.5 }) {
                        if (scale == 1.0 && shift > 0)
                            continue;
                        auto draw = [&](bool clipped) {
                            QImage image(size, QImage::Format_ARGB32);
                            image.setDevicePixelRatio(scale);
                            image.fill(Qt::transparent);
                            QPainter p(&image);
                            p.translate(shift / scale, shift / scale);
                            if (clipped) {
                                ui::qt::drawCaption(p, box, clip, font, Qt::black, caption);
                            } else {
                                p.setFont(font);
                                p.drawText(
                                    box.translated(ui::qt::captionOffset(font, shown, box.size())),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic
                                        | Qt::TextDontClip,
                                    caption);
                            }
                            return image;
                        };
                        EXPECT_TRUE(draw(true) == draw(false))
                            << c->name() << " \"" << c->caption() << "\" at " << scale;
                    }
                }
            } else if (dynamic_cast<const ui::Button*>(c)) {
                auto* button = qobject_cast<QPushButton*>(widget(*c));
                ASSERT_TRUE(button);
                const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
                EXPECT_LE(fm.horizontalAdvance(shown) + icon + 2 * 8, zoomed.width()) << c->name();
                EXPECT_LE(fm.height() + 2 * 3, zoomed.height()) << c->name();
            } else if (dynamic_cast<const ui::GroupBox*>(c)) {
                const int left = zoom.toPixels(8);
                EXPECT_LE(left + fm.horizontalAdvance(shown) + 2, zoomed.width() - left)
                    << c->name();
            }
        }
        auto* memo = qobject_cast<QPlainTextEdit*>(widget(*form->Memo1));
        ASSERT_TRUE(memo);
        const QFontMetrics fm(memo->font());
        int widest = 0;
        for (const std::string& line : form->Memo1->lines())
            widest = std::max(widest, fm.horizontalAdvance(ui::qt::toQString(line)));
        const int chrome = 2 * (memo->frameWidth() + int(memo->document()->documentMargin()));
        EXPECT_LE(widest + chrome, memo->width());
        EXPECT_LE(int(form->Memo1->lineCount()) * fm.lineSpacing() + chrome, memo->height())
            << "the rules text loses its last line";
    }
}

// A press anywhere on a zoomed cell reaches that cell, one just beside the
// board none.
TEST_F(ZoomedWindowTest, APressReachesTheCellUnderThePointerAtEveryZoom)
{
    std::vector<int> pressed;
    for (ui::Shape* cell : PlayerGrid)
        cell->onMouseDown = [&pressed](ui::Control* sender, ui::MouseButton, ui::ShiftState, int,
                                int) { pressed.push_back(sender->tag()); };
    form->GroupBox3->setEnabled(true);
    auto pressAt = [&](QPoint p) -> std::optional<int> {
        pressed.clear();
        mousePress(*form->GroupBox3, p);
        mouseRelease(*form->GroupBox3, p);
        EXPECT_LE(pressed.size(), 1u);
        return pressed.empty() ? std::nullopt : std::optional<int>(pressed.back());
    };
    for (const Zoom zoom : everyZoom(form->zoomRange())) {
        SCOPED_TRACE(zoom.cell());
        zoomTo(zoom);
        const int n = zoom.cell();
        for (const int k : { 0, 44, 1012, 1980, 2024 }) {
            const QPoint at(2 * n + (k % board::kSide) * n, 2 * n + (k / board::kSide) * n);
            for (const QPoint d : { QPoint(0, 0), QPoint(n - 1, 0), QPoint(0, n - 1),
                     QPoint(n - 1, n - 1), QPoint(n / 2, n / 2) })
                EXPECT_EQ(pressAt(at + d), k) << "at +" << d.x() << ",+" << d.y();
        }
        EXPECT_EQ(pressAt({ 2 * n - 1, 2 * n - 1 }), std::nullopt);
        EXPECT_EQ(pressAt({ 47 * n, 47 * n }), std::nullopt);
    }
}

// Ctrl+Plus and Ctrl+Minus step through the cell sizes and stop at either
// end; Ctrl+0 returns to the size that fits the screen. The window takes
// the size of its zoomed client area and stays inside the screen.
TEST_F(ZoomedWindowTest, ZoomKeysStepThroughTheCellSizes)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* client = qt_testing::clientWidgetOf(*form);
    auto key = [&](Qt::Key k) {
        QTest::keyClick(window->windowHandle(), k, Qt::ControlModifier);
        settle();
        const Zoom zoom = peer().zoom();
        EXPECT_EQ(client->size(), QSize(zoom.toPixels(1051), zoom.toPixels(762))) << zoom.cell();
        EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
            << zoom.cell();
        return zoom.cell();
    };
    EXPECT_EQ(peer().zoom().cell(), 15);
    EXPECT_EQ(key(Qt::Key_Plus), 16);
    EXPECT_EQ(key(Qt::Key_Equal), 17);
    for (int cell = 18; cell <= form->zoomRange().largestCell; ++cell)
        EXPECT_EQ(key(Qt::Key_Plus), cell);
    EXPECT_EQ(key(Qt::Key_Plus), form->zoomRange().largestCell);
    EXPECT_EQ(key(Qt::Key_0), 15);
    for (int cell = 14; cell >= form->zoomRange().smallestCell; --cell)
        EXPECT_EQ(key(Qt::Key_Minus), cell);
    EXPECT_EQ(key(Qt::Key_Minus), form->zoomRange().smallestCell);
    EXPECT_EQ(key(Qt::Key_0), 15);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(200, 146));
}

// A window the desktop makes smaller than its layout (a tile, a maximised
// or constrained window) shows the largest cell size whose layout fits it,
// at its top-left, and grows back up to the zoom in force, never beyond.
TEST_F(ZoomedWindowTest, TheLayoutFollowsTheRoomTheDesktopGives)
{
    const ui::ZoomRange range = form->zoomRange();
    ASSERT_EQ(peer().zoom().cell(), 15);
    QWidget* client = qt_testing::clientWidgetOf(*form);
    // Room for a cell size and a little more, never for the next one.
    auto roomFor = [&](int cell) { return peer().windowSize(Zoom(range, cell)) + QSize(10, 5); };
    struct Step {
        const char* what;
        QSize size;
        int cell;
    };
    const std::vector<Step> steps = {
        { "room for 13", roomFor(13), 13 },
        { "room for 14", roomFor(14), 14 },
        { "more room than the layout needs", QSize(3000, 2000), 15 },
        { "less room than for the smallest", roomFor(12) - QSize(200, 200), 12 },
        { "room for 15 again", roomFor(15), 15 },
    };
    // The first resize shows the window's frame, and the window fits
    // itself again with it.
    window->resize(window->size() + QSize(1, 1));
    settle();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        window->resize(step.size);
        settle();
        EXPECT_EQ(peer().zoom().cell(), step.cell);
        EXPECT_EQ(window->size(), step.size) << "the window keeps the size it was given";
        EXPECT_EQ(client->pos().x(), 0);
        EXPECT_LE(client->y(), static_cast<QMainWindow*>(window)->menuWidget()->height());
    }
}

// A window smaller than the layout at the smallest zoom scrolls: every
// control and cell can be reached, and the keyboard cursor brings its cell
// into view. Where the layout fits, no scroll bar shows.
TEST_F(ZoomedWindowTest, BelowTheSmallestLayoutTheWindowScrollsToTheCursor)
{
    const ui::ZoomRange range = form->zoomRange();
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QSize smallest = peer().windowSize(Zoom(range, range.smallestCell));
    window->resize(smallest);
    settle();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());

    window->resize(smallest - QSize(100, 150));
    settle();
    ASSERT_EQ(peer().zoom().cell(), range.smallestCell);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());

    runtime::random::setClockForTesting([] { return 3; });
    ui::sendClick(*form->Button1);
    QWidget* board = widget(*form->GroupBox3);
    board->setFocus(Qt::TabFocusReason);
    settle();
    auto seen = [&](int k) {
        const QRect cell = ui::qt::paintedRect(*PlayerGrid[k]);
        const QRect inView(board->mapTo(area->viewport(), cell.topLeft()), cell.size());
        return area->viewport()->rect().contains(inView);
    };
    EXPECT_TRUE(seen(0));
    EXPECT_FALSE(seen(board::kCellCount - 1));
    QTest::keyClick(board, Qt::Key_End, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(seen(board::kCellCount - 1)) << "Ctrl+End brings the last cell into view";
    QTest::keyClick(board, Qt::Key_Space);
    settle();
    EXPECT_NE(PlayerGrid[board::kCellCount - 1]->brushColor(), ui::clHighlight);
    QTest::keyClick(board, Qt::Key_Home, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(seen(0)) << "Ctrl+Home brings the first back";

    window->resize(smallest);
    settle();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "room again: no scroll bar";
}

// A maximised window keeps the size the desktop gave it: the zoom keys zoom
// the layout inside it, as far as it holds the layout.
TEST_F(ZoomedWindowTest, ZoomKeysInAMaximisedWindow)
{
    window->showMaximized();
    for (int i = 0; i < 100 && !(window->windowState() & Qt::WindowMaximized); ++i)
        settle();
    settle();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QSize maximised = window->size();
    ASSERT_GT(maximised.width(), peer().windowSize(Zoom(form->zoomRange(), 30)).width());
    QWidget* client = qt_testing::clientWidgetOf(*form);
    auto key = [&](Qt::Key k) {
        QTest::keyClick(window->windowHandle(), k, Qt::ControlModifier);
        settle();
        EXPECT_EQ(window->size(), maximised) << peer().zoom().cell();
        EXPECT_EQ(client->pos().x(), 0);
        return peer().zoom().cell();
    };
    EXPECT_EQ(peer().zoom().cell(), 15);
    EXPECT_EQ(key(Qt::Key_Plus), 16);
    EXPECT_EQ(key(Qt::Key_Plus), 17);
    EXPECT_EQ(key(Qt::Key_Minus), 16);
    EXPECT_EQ(key(Qt::Key_0), 15);
}

// Ctrl+Plus grows the cells only while the window at the next size, with
// its frame, still fits the screen's free area; otherwise it does nothing.
TEST_F(ZoomedWindowTest, CtrlPlusStaysOnTheScreen)
{
    QScreen* laptop = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QStringLiteral("laptop"))
            laptop = s;
    ASSERT_TRUE(laptop);
    window->move(laptop->geometry().topLeft() + QPoint(100, 100));
    for (int i = 0; i < 100 && window->screen() != laptop; ++i)
        settle();
    settle();
    ASSERT_EQ(window->screen(), laptop);
    ASSERT_EQ(peer().zoom().cell(), 14);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto key = [&](Qt::Key k) {
        QTest::keyClick(window->windowHandle(), k, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(laptop->availableGeometry().contains(window->frameGeometry()));
        return peer().zoom().cell();
    };
    EXPECT_EQ(key(Qt::Key_Plus), 14);
    EXPECT_EQ(key(Qt::Key_Minus), 13);
    EXPECT_EQ(key(Qt::Key_Plus), 14);
    EXPECT_EQ(key(Qt::Key_Equal), 14);
    EXPECT_EQ(key(Qt::Key_0), 14);
}

// Moved to a smaller screen of another scale the window fits itself to it,
// and back on the large one it shows the layout's size again.
TEST_F(ZoomedWindowTest, AnotherScreenFitsTheWindowAgain)
{
    QScreen* large = nullptr;
    QScreen* laptop = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        (s->name() == QStringLiteral("laptop") ? laptop : large) = s;
    ASSERT_TRUE(laptop && large);
    struct Step {
        QScreen* screen;
        QPoint to;
        int cell;
        double scale;
    };
    for (const Step& step :
        { Step { laptop, laptop->geometry().topLeft() + QPoint(100, 100), 14, 2.0 },
            Step { large, QPoint(200, 146), 15, 1.0 } }) {
        window->move(step.to);
        for (int i = 0; i < 100 && window->screen() != step.screen; ++i)
            settle();
        settle();
        const std::string name = step.screen->name().toStdString();
        ASSERT_EQ(window->screen(), step.screen) << name;
        EXPECT_EQ(peer().zoom().cell(), step.cell) << name;
        EXPECT_EQ(window->devicePixelRatioF(), step.scale) << name;
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(step.screen->availableGeometry().contains(frame))
            << name << ": " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height();
    }
}

} // namespace
