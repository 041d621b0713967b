// The window on a scaled desktop. The scale factor must be known before the
// application object exists, so every factor is drawn by a child run of this
// program, which saves what it shows; the tests read the pictures back.
#include "app/module_state.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/game_fixture.h"
#include "ui/application.h"
#include "ui/label.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/realise.h"
#include "ui/qt/style.h"
#include "ui/qt/widgets.h"
#include "ui/static_text.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const QString kScreenshots = QStringLiteral(TOVRANDEL_SCREENSHOT_DIR);

// Cells painted in each colour a player cell can take, at the corners, in
// the middle and side by side there.
struct PaintedCell {
    int k;
    ui::Color color;
};
const std::vector<PaintedCell> kCells = {
    { 0, ui::clHighlight },
    { 44, ui::clGreen },
    { 1980, ui::clMaroon },
    { 2024, ui::clWindowFrame },
    { 1012, ui::clMaroon },
    { 1013, ui::clGreen },
    { 1057, ui::clWindowFrame },
};

// The pictures of a scale; of a zoom other than the layout's, "-cell-" and
// its pixels per cell follow.
QString boardFile(const QString& folder, const QString& scale, int cell = 15)
{
    const QString zoom = cell == 15 ? QString() : QStringLiteral("-cell-%1").arg(cell);
    return folder + QStringLiteral("/board-scale-") + scale + zoom + QStringLiteral(".png");
}

QString windowFile(const QString& folder, const QString& scale, int cell = 15)
{
    const QString zoom = cell == 15 ? QString() : QStringLiteral("-cell-%1").arg(cell);
    return folder + QStringLiteral("/window-scale-") + scale + zoom + QStringLiteral(".png");
}

} // namespace

int renderScaledWindow(int& argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s --render-scaled SCALE FOLDER [CELL]\n", argv[0]);
        return 2;
    }
    const QString scale = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const int cell = argc == 5 ? std::atoi(argv[4]) : 15;
    qputenv("QT_SCALE_FACTOR", argv[2]);
    int result = 1;
    {
        ui::qt::QtDesktop desktop(argc, argv);
        ui::Application& app = ui::Application::instance();
        app.setDesktop(&desktop);
        {
            TForm1 form;
            app.setMainForm(&form);
            for (const PaintedCell& c : kCells)
                PlayerGrid[c.k]->setBrushColor(c.color);
            QWidget* window = ui::qt::realise(form);
            auto* peer = dynamic_cast<ui::qt::FormPeer*>(form.peer());
            peer->setZoom(ui::qt::Zoom(form.zoomRange(), cell));
            peer->resizeWindow();
            window->show();
            if (QTest::qWaitForWindowExposed(window)) {
                QCoreApplication::processEvents();
                QDir().mkpath(folder);
                const bool saved = window->grab().save(windowFile(folder, scale, cell))
                    && ui::qt::widgetOf(*form.GroupBox3)
                           ->grab()
                           .save(boardFile(folder, scale, cell));
                std::printf("%g\n", window->devicePixelRatioF());
                result = saved ? 0 : 1;
            }
            app.setMainForm(nullptr);
        }
        app.setDesktop(nullptr);
    }
    return result;
}

namespace {

// The board at a scale factor and a zoom, as a child run drew it.
QImage boardAt(const char* scale, int cell = 15)
{
    const QString factor = QString::fromLatin1(scale);
    QFile::remove(boardFile(kScreenshots, factor, cell));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--render-scaled"), factor, kScreenshots, QString::number(cell) });
    const bool done = child.waitForFinished(30000);
    EXPECT_TRUE(done) << "the child drawing at " << scale << " hangs";
    if (!done) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    EXPECT_EQ(child.exitCode(), 0) << scale;
    const double ratio = child.readAllStandardOutput().trimmed().toDouble();
    EXPECT_EQ(ratio, factor.toDouble()) << "the desktop did not scale";
    return QImage(boardFile(kScreenshots, factor, cell)).convertToFormat(QImage::Format_RGB32);
}

QString colourName(QRgb rgb)
{
    return QColor(rgb).name();
}

// At twice the size every cell is 30 x 30 device pixels at twice its place:
// a two-pixel black outline around 26 x 26 of exactly its colour.
TEST(ScaledWindow, CellsAtTwiceTheSize)
{
    const QImage board = boardAt("2");
    ASSERT_EQ(board.size(), QSize(2 * 721, 2 * 713));
    for (const PaintedCell& c : kCells) {
        const QRgb fill = ui::qt::resolveColor(c.color).rgb();
        const QPoint at(2 * board::cellLeft(c.k), 2 * board::cellTop(c.k));
        int wrong = 0;
        QString first;
        for (int dy = 0; dy < 30; ++dy)
            for (int dx = 0; dx < 30; ++dx) {
                const bool outline = dx < 2 || dx >= 28 || dy < 2 || dy >= 28;
                const QRgb expected = outline ? qRgb(0, 0, 0) : fill;
                const QRgb seen = board.pixel(at + QPoint(dx, dy));
                if (seen == expected)
                    continue;
                if (!wrong++)
                    first = QStringLiteral("%1,%2 is %3, not %4")
                                .arg(dx)
                                .arg(dy)
                                .arg(colourName(seen), colourName(expected));
            }
        EXPECT_EQ(wrong, 0) << "cell " << c.k << ": " << first.toStdString();
    }
}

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

// At a fractional scale, and zoomed on it as small screens are, every board
// pixel is black or exactly a cell's colour: no edge is blended. Every line
// between two cells is equally wide, and every cell square to a device
// pixel.
TEST(ScaledWindow, CellsStayCrispAtFractionalScales)
{
    struct Case {
        const char* scale;
        int cell;
    };
    for (const auto& [scale, n] :
        { Case { "1.25", 15 }, Case { "1.5", 15 }, Case { "1.5", 12 }, Case { "1.5", 13 } }) {
        SCOPED_TRACE(testing::Message() << scale << ", " << n << " pixels a cell");
        const double s = QString::fromLatin1(scale).toDouble();
        const QImage board = boardAt(scale, n);
        ASSERT_FALSE(board.isNull());
        const int first = int(std::lround(2 * n * s));
        const int end = int(std::lround(47 * n * s));
        std::vector<QRgb> allowed = { qRgb(0, 0, 0), ui::qt::resolveColor(ui::clHighlight).rgb() };
        for (const PaintedCell& c : kCells)
            allowed.push_back(ui::qt::resolveColor(c.color).rgb());
        int blended = 0;
        QString where;
        for (int y = first; y < end; ++y)
            for (int x = first; x < end; ++x) {
                const QRgb p = board.pixel(x, y);
                if (std::find(allowed.begin(), allowed.end(), p) != allowed.end())
                    continue;
                if (!blended++)
                    where = QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(colourName(p));
            }
        EXPECT_EQ(blended, 0) << where.toStdString();

        // Across and down through the painted middle cells: fills and the
        // lines between them.
        const int row = int(std::lround((24 * n + n / 2) * s)); // through cell 1012
        const int column = int(std::lround((24 * n + n / 2) * s));
        for (const auto& line : { runs(board, { first, row }, { 1, 0 }, end - first),
                 runs(board, { column, first }, { 0, 1 }, end - first) }) {
            ASSERT_EQ(line.size(), 2u * 45 + 1);
            std::vector<int> lines, fills;
            for (std::size_t i = 0; i < line.size(); ++i)
                (i % 2 ? fills : lines).push_back(line[i].second);
            EXPECT_TRUE(std::all_of(
                lines.begin() + 2, lines.end() - 1, [&](int w) { return w == lines[1]; }))
                << "a line between cells is "
                << *std::max_element(lines.begin() + 1, lines.end() - 1) << " pixels, another "
                << *std::min_element(lines.begin() + 1, lines.end() - 1);
            EXPECT_LE(*std::max_element(fills.begin(), fills.end())
                    - *std::min_element(fills.begin(), fills.end()),
                1);
            EXPECT_GE(*std::min_element(fills.begin(), fills.end()), int(n * s) - lines[1] - 1);
        }
    }
}

} // namespace

namespace {

// Every caption drawn as the window draws it (moved back inside its box where
// its ink would stick out, and clipped to the box and the overhang a label
// is allowed) loses no ink to the clip at any scale and wherever between
// two device pixels the control happens to start.
TEST(ScaledCaptions, NoInkIsClipped)
{
    resetModuleState();
    TForm1 form;
    const std::vector<const ui::Control*> all = qt_testing::allControls(form);
    for (const double scale : { 1.0, 1.25, 1.33, 1.5, 1.75, 2.0, 2.5 }) {
        for (const ui::Control* c : all) {
            if (c->caption().empty()
                || !(dynamic_cast<const ui::Label*>(c) || dynamic_cast<const ui::StaticText*>(c)))
                continue;
            const QFont font = ui::qt::toQFont(c->font());
            const QString caption = ui::qt::toQString(c->caption());
            const int room = 8;
            const int overhang = ui::qt::kLabelOverhang;
            const QRect box(room, room, c->width(), c->height());
            const QRect clip = box.adjusted(-overhang, -overhang, overhang, overhang);
            const QSize size = (box.size() + QSize(2 * room, 2 * room)) * scale + QSize(2, 2);
            // A control at a whole logical position starts this far past a
            // device pixel.
            std::vector<double> shifts;
            for (int n = 0; n < 8; ++n) {
                const double shift = std::fmod(n * scale, 1.0);
                if (std::none_of(shifts.begin(), shifts.end(),
                        [shift](double s) { return std::abs(s - shift) < 1e-6; }))
                    shifts.push_back(shift);
            }
            for (const double shift : shifts) {
                auto draw = [&](bool clipped) {
                    QImage image(size, QImage::Format_ARGB32);
                    image.setDevicePixelRatio(scale);
                    image.fill(Qt::transparent);
                    QPainter p(&image);
                    p.translate(shift / scale, shift / scale);
                    if (clipped) {
                        ui::qt::drawCaption(p, box, clip, font, Qt::black, caption);
                    } else {
                        const QPoint offset = ui::qt::captionOffset(
                            font, ui::qt::withoutMnemonic(caption), box.size());
                        p.setFont(font);
                        p.drawText(box.translated(offset),
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip,
                            caption);
                    }
                    return image;
                };
                EXPECT_TRUE(draw(true) == draw(false))
                    << c->name() << " \"" << c->caption() << "\" at " << scale << ", " << shift
                    << " of a pixel along";
            }
        }
    }
}

} // namespace
