// What the window shows, and how little a change repaints.
#include "app/module_state.h"
#include "board/colors.h"
#include "runtime/random.h"
#include "tests/qt/qt_fixture.h"
#include "ui/application.h"
#include "ui/input.h"
#include "ui/qt/realise.h"
#include "ui/qt/style.h"
#include "ui/speed_button.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using qt_testing::PaintRecorder;
using qt_testing::QtWindowTest;
using qt_testing::toQRect;

namespace {

// A label repaints a little around itself, for ink that overhangs.
QRect labelArea(const ui::Rect& r)
{
    const int m = ui::qt::kLabelOverhang;
    return toQRect(r).adjusted(-m, -m, m, m);
}

const QString kScreenshots = QStringLiteral(TOVRANDEL_SCREENSHOT_DIR);

class PaintingTest : public QtWindowTest {
protected:
    // The window as drawn, saved for a person to look at.
    QImage grab(const QString& name)
    {
        settle();
        const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(kScreenshots);
        EXPECT_TRUE(image.save(kScreenshots + QLatin1Char('/') + name));
        return image;
    }

    QRect rectInWindow(const ui::Control& c)
    {
        return QRect(
            inWindow(*c.parent(), QPoint(c.left(), c.top())), QSize(c.width(), c.height()));
    }

    QColor pixel(const QImage& image, const ui::Control& container, QPoint p)
    {
        return image.pixelColor(inWindow(container, p));
    }

    // How many pixels inside a control's rect have exactly this colour.
    int countColour(const QImage& image, const ui::Control& c, QColor colour)
    {
        int n = 0;
        const QRect r = rectInWindow(c);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }

    // The darkest pixel in a control's rect: black text stays dark, greyed
    // text does not.
    int darkest(const QImage& image, const ui::Control& c)
    {
        int lowest = 255;
        const QRect r = rectInWindow(c);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                lowest = std::min(lowest, std::max({ p.red(), p.green(), p.blue() }));
            }
        return lowest;
    }
};

TEST_F(PaintingTest, TheWindowAtStartUp)
{
    const QImage image = grab(QStringLiteral("window.png"));
    const ui::Control& board = *form->GroupBox3;

    // Cell 0: black outline, highlight fill, two-pixel lines between cells.
    const QColor highlight = ui::qt::resolveColor(ui::clHighlight);
    EXPECT_EQ(pixel(image, board, { 37, 37 }), highlight);
    EXPECT_EQ(pixel(image, board, { 31, 31 }), highlight);
    EXPECT_EQ(pixel(image, board, { 43, 43 }), highlight);
    for (QPoint p :
        { QPoint(30, 30), QPoint(44, 37), QPoint(45, 37), QPoint(37, 44), QPoint(704, 704) })
        EXPECT_EQ(pixel(image, board, p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_EQ(pixel(image, board, { 697, 697 }), highlight);
    EXPECT_NE(pixel(image, board, { 705, 705 }), QColor(Qt::black));

    // Status text in its colour; the hidden labels leave no trace.
    EXPECT_GT(countColour(image, *form->Label4, QColor(128, 0, 0)), 40);
    EXPECT_EQ(countColour(image, *form->Label1, QColor(0, 128, 0)), 0);
    EXPECT_EQ(countColour(image, *form->Label2, QColor(128, 0, 0)), 0);
    // Coordinates in black, the title in olive.
    EXPECT_GT(countColour(image, *ColumnLabels[44], QColor(Qt::black)), 5);
    EXPECT_GT(countColour(image, *form->Label6, QColor(128, 128, 0)), 40);
    EXPECT_GT(countColour(image, *form->StaticText1, QColor(128, 128, 0)), 20);

    // The disabled boxes' contents are not greyed: dark text on white.
    for (const ui::Control* c : std::vector<const ui::Control*> {
             form->Edit6, form->Edit5, form->StaticText2, form->StaticText5, form->Memo1 })
        EXPECT_LT(darkest(image, *c), 60) << c->name();
    EXPECT_EQ(
        image.pixelColor(rectInWindow(*form->Edit6).center() + QPoint(40, 0)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(rectInWindow(*form->Memo1).bottomRight() - QPoint(10, 10)),
        QColor(Qt::white));
}

// The 30 x 30 speed buttons are raised at rest, not flat until the pointer
// comes, and press in under the mouse.
TEST_F(PaintingTest, SpeedButtonsAreRaisedAndPressIn)
{
    for (const ui::SpeedButton* b : { form->SpeedButton1, form->SpeedButton2 }) {
        SCOPED_TRACE(b->name());
        QWidget* button = widget(*b);
        const QRect r = rectInWindow(*b);
        const QImage rest = grab(QStringLiteral("speed-button-rest.png"));
        // The group box's face just outside the button.
        const QColor face = rest.pixelColor(r.left() - 3, r.center().y());
        const auto framePixels = [&](const QImage& image) {
            int n = 0;
            for (int i = 2; i < r.width() - 2; ++i) {
                for (QPoint p : { QPoint(r.left() + i, r.top()), QPoint(r.left() + i, r.bottom()),
                         QPoint(r.left(), r.top() + i), QPoint(r.right(), r.top() + i) })
                    n += image.pixelColor(p) != face;
            }
            return n;
        };
        EXPECT_GT(framePixels(rest), 4 * (r.width() - 4) * 3 / 4);

        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        const QImage pressed = grab(QStringLiteral("speed-button-pressed.png"));
        // Released off the button: no click, no dialog.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
        EXPECT_NE(pressed.copy(r), rest.copy(r));
        EXPECT_GT(framePixels(pressed), 4 * (r.width() - 4) * 3 / 4);
        EXPECT_EQ(grab(QStringLiteral("speed-button-rest.png")).copy(r), rest.copy(r));
    }
}

TEST_F(PaintingTest, TheWindowInPlay)
{
    runtime::random::setClockForTesting([] { return 7; });
    ui::sendClick(*form->Button1);
    int ship = 0;
    while (FleetGrid[ship]->brushColor() == ui::clBlack)
        ++ship;
    int water = 0;
    while (FleetGrid[water]->brushColor() != ui::clBlack)
        ++water;
    // A hit, then a miss that settles it.
    for (int k : { ship, water })
        ui::sendMouseDown(*form->GroupBox3, ui::MouseButton::Left, ui::ShiftNone,
            board::cellLeft(k) + 5, board::cellTop(k) + 5);
    const QImage image = grab(QStringLiteral("window-in-play.png"));
    auto fill = [&](int k) {
        return pixel(image, *form->GroupBox3, { board::cellLeft(k) + 7, board::cellTop(k) + 7 });
    };
    EXPECT_EQ(fill(ship), QColor(96, 96, 96));
    EXPECT_EQ(fill(water), QColor(128, 0, 0));
    EXPECT_GT(countColour(image, *form->Label2, QColor(128, 0, 0)), 40);
    EXPECT_EQ(countColour(image, *form->Label4, QColor(128, 0, 0)), 0);
    // Enabled now, the board looks as it did.
    EXPECT_EQ(fill(2024), ui::qt::resolveColor(ui::clHighlight));
}

// Every caption fits its control in the fonts we really have.
TEST_F(PaintingTest, NoCaptionIsClipped)
{
    const std::vector<const ui::Control*> all = qt_testing::allControls(*form);

    int checked = 0;
    for (const ui::Control* c : all) {
        if (c->caption().empty())
            continue;
        const QFont font = ui::qt::toQFont(c->font());
        const QFontMetrics fm(font);
        const QString text = ui::qt::toQString(c->caption()).remove(QLatin1Char('&'));
        const int advance = fm.horizontalAdvance(text);
        const QRect ink = ui::qt::captionInk(font, text);
        const QPoint shift = ui::qt::captionOffset(font, text, QSize(c->width(), c->height()));
        const QRect placed = ink.translated(shift);
        SCOPED_TRACE(testing::Message()
            << c->name() << " \"" << c->caption() << "\" " << c->width() << "x" << c->height()
            << ": advance " << advance << ", line " << fm.height() << ", ink " << placed.left()
            << ".." << placed.right() << " x " << placed.top() << ".." << placed.bottom()
            << " moved by " << shift.x() << "," << shift.y());
        if (dynamic_cast<const ui::Label*>(c) || dynamic_cast<const ui::StaticText*>(c)) {
            // A pixel of overhang is moved back inside where there is room; a
            // label may ink a little beyond its bounds; nothing may be cut.
            const int overhang = dynamic_cast<const ui::Label*>(c) ? ui::qt::kLabelOverhang : 0;
            EXPECT_LE(std::abs(shift.x()) + std::abs(shift.y()), 1);
            EXPECT_GE(placed.left(), -overhang);
            EXPECT_LT(placed.right(), c->width() + overhang);
            EXPECT_GE(placed.top(), -overhang);
            EXPECT_LT(placed.bottom(), c->height() + overhang);
        } else if (dynamic_cast<const ui::Button*>(c)) {
            auto* button = qobject_cast<QPushButton*>(widget(*c));
            ASSERT_TRUE(button);
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            // The bevel and the style's margin on each side.
            EXPECT_LE(advance + icon + 2 * 8, c->width());
            EXPECT_LE(fm.height() + 2 * 3, c->height());
        } else if (dynamic_cast<const ui::GroupBox*>(c)) {
            EXPECT_LE(8 + advance + 2, c->width() - 8);
        } else {
            continue;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 20 + 90);

    // The rules text: ten lines in the window's font, no scrolling needed.
    auto* memo = qobject_cast<QPlainTextEdit*>(widget(*form->Memo1));
    ASSERT_TRUE(memo);
    const QFontMetrics fm(memo->font());
    int widest = 0;
    for (const std::string& line : form->Memo1->lines())
        widest = std::max(widest, fm.horizontalAdvance(ui::qt::toQString(line)));
    const int chrome = 2 * (memo->frameWidth() + int(memo->document()->documentMargin()));
    EXPECT_LE(widest + chrome, form->Memo1->width()) << widest;
    EXPECT_LE(int(form->Memo1->lineCount()) * fm.lineSpacing() + chrome, form->Memo1->height())
        << fm.lineSpacing();
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')).at(2),
        QStringLiteral("- 2 Kreuzer            (  8x2 Felder)"));
}

// Every font of the window names a face that is installed, so that Qt
// loads it at once instead of asking fontconfig for a substitute; the
// stand-ins are the faces fontconfig would substitute.
TEST_F(PaintingTest, EveryFontNamesAnInstalledFace)
{
    std::map<std::string, ui::Font> fonts;
    for (const ui::Control* c : qt_testing::allControls(*form))
        fonts.emplace(
            c->font().name + (c->font().bold ? " bold" : "") + (c->font().italic ? " italic" : ""),
            c->font());
    const std::map<std::string, QString> expected = {
        { "MS Sans Serif", QStringLiteral("Liberation Sans") },
        { "Calibri", QStringLiteral("Carlito") },
        { "Bookman Old Style", QStringLiteral("URW Bookman") },
    };
    // The face found, without the foundry Qt adds where several make it.
    auto found = [](const QFont& f) {
        const QString family = QFontInfo(f).family();
        return family.left(family.indexOf(QStringLiteral(" ["))).toStdString();
    };
    for (const auto& [name, font] : fonts) {
        SCOPED_TRACE(name);
        const QFont qfont = ui::qt::toQFont(font);
        EXPECT_EQ(found(qfont), qfont.family().toStdString());
        // Where the face itself is installed, it is used.
        const auto it = expected.find(font.name);
        if (it != expected.end() && !QFontDatabase::hasFamily(ui::qt::toQString(font.name))) {
            EXPECT_EQ(found(qfont), it->second.toStdString());
        }
    }
    EXPECT_EQ(fonts.size(), 4u);
}

// A caption is moved only when its ink, counted pixel by pixel, sticks out
// of its box, and then as far as it takes to bring it inside wherever it is
// small enough: also for the captions that are not counted because their
// outlines fit. Each caption is tried in its own box and in boxes around
// its ink.
TEST_F(PaintingTest, CaptionsMoveOnlyWhenTheirInkSticksOut)
{
    const std::vector<const ui::Control*> all = qt_testing::allControls(*form);
    for (const ui::Control* c : all) {
        if (c->caption().empty())
            continue;
        const QFont font = ui::qt::toQFont(c->font());
        const QString text = ui::qt::withoutMnemonic(ui::qt::toQString(c->caption()));
        const QRect ink = ui::qt::captionInk(font, text);
        if (ink.isNull())
            continue;
        const QSize fitting(ink.right() + 1, ink.bottom() + 1);
        for (const QSize box : { QSize(c->width(), c->height()), fitting, fitting - QSize(1, 1),
                 fitting + QSize(1, 1), fitting - QSize(2, 0) }) {
            if (box.isEmpty())
                continue;
            SCOPED_TRACE(testing::Message() << c->name() << " \"" << c->caption() << "\" in "
                                            << box.width() << "x" << box.height());
            const QPoint offset = ui::qt::captionOffset(font, text, box);
            const QRect inside(QPoint(0, 0), box);
            if (inside.contains(ink)) {
                EXPECT_EQ(offset, QPoint());
                continue;
            }
            const QRect placed = ink.translated(offset);
            if (ink.width() <= box.width()) {
                EXPECT_GE(placed.left(), 0);
                EXPECT_LT(placed.right(), box.width());
            }
            if (ink.height() <= box.height()) {
                EXPECT_GE(placed.top(), 0);
                EXPECT_LT(placed.bottom(), box.height());
            }
        }
    }
}

TEST_F(PaintingTest, AChangeRepaintsOnlyWhatItCovers)
{
    auto cell = [](int k) {
        return QRect(board::cellLeft(k), board::cellTop(k), board::kCellSize, board::kCellSize);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        const ui::Control* container; // nullptr: nothing may be painted
        QRegion expected;
    };
    TForm1& f = *form;
    const std::vector<Case> cases = {
        { "cell colour", [] { PlayerGrid[1111]->setBrushColor(ui::clGreen); }, f.GroupBox3,
            QRegion(cell(1111)) },
        { "cell disabled", [] { PlayerGrid[1111]->setEnabled(false); }, nullptr, {} },
        { "hidden grid", [] { FleetGrid[1111]->setBrushColor(ui::clYellow); }, nullptr, {} },
        { "label shown", [&f] { f.Label1->show(); }, f.GroupBox2,
            QRegion(labelArea(f.Label1->bounds())) },
        { "label moved", [&f] { f.Label4->setLeft(60); }, f.GroupBox2,
            QRegion(labelArea({ 56, 16, 140, 26 })) + labelArea({ 60, 16, 140, 26 }) },
        { "hidden label moved", [&f] { f.Label5->setTop(20); }, nullptr, {} },
        { "coordinate hidden", [] { RowLabels[3]->hide(); }, f.GroupBox3,
            QRegion(labelArea(RowLabels[3]->bounds())) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        PaintRecorder recorder(window);
        c.change();
        settle();
        if (!c.container) {
            EXPECT_TRUE(recorder.painted.empty());
            continue;
        }
        ASSERT_EQ(recorder.painted.size(), 1u);
        EXPECT_EQ(recorder.painted.begin()->first, widget(*c.container));
        EXPECT_EQ(recorder.painted.begin()->second, c.expected);
    }
}

TEST_F(PaintingTest, AShotRepaintsTwoCellsAndTheCounters)
{
    runtime::random::setClockForTesting([] { return 3; });
    QTest::mouseClick(widget(*form->Button1), Qt::LeftButton);
    const std::vector<int> shots = { 0, 1, 2024, 1012 };
    QRegion previous;
    for (int k : shots) {
        SCOPED_TRACE(k);
        settle();
        PaintRecorder recorder(window);
        const QPoint p(board::cellLeft(k) + 7, board::cellTop(k) + 7);
        mousePress(*form->GroupBox3, p);
        mouseRelease(*form->GroupBox3, p);
        settle();
        const QRegion cell(board::cellLeft(k), board::cellTop(k), 15, 15);
        // In window coordinates: the two cells, the status labels and the
        // counters (with what overlaps them) are all that may be painted.
        QRegion allowed = (cell + previous).translated(inWindow(*form->GroupBox3, { 0, 0 }));
        for (const ui::Control* c : std::vector<const ui::Control*> { form->Label1, form->Label2,
                 form->Label3, form->Label5, form->Edit1, form->Edit2, form->Edit3, form->Edit4,
                 form->Edit5, form->Edit6 }) {
            const QPoint at = inWindow(*c->parent(), { c->left(), c->top() });
            allowed += labelArea({ at.x(), at.y(), c->width(), c->height() });
        }
        for (const auto& [w, region] : recorder.painted) {
            const QRegion inWin = region.translated(w->mapTo(window, QPoint(0, 0)));
            EXPECT_TRUE((inWin - allowed).isEmpty()) << w->metaObject()->className();
        }
        const QRegion board = recorder.painted[widget(*form->GroupBox3)];
        EXPECT_EQ(board.intersected(cell), cell);
        previous = cell;
    }
}

TEST(ColourResolution, HighlightNeverLooksLikeAShot)
{
    ui::Application::instance().setHighlightUnlike(
        { board::kShotColors.begin(), board::kShotColors.end() }, board::kUnshotInstead);
    ui::Application::instance().pinSystemColor(
        ui::SystemColor::WindowFrame, board::kSettledHitGray);
    const QPalette saved = QApplication::palette();
    struct Case {
        QColor desktop;
        QColor expected;
    };
    const QColor fallback(48, 140, 198);
    for (const Case& c : std::vector<Case> {
             { QColor(10, 20, 200), QColor(10, 20, 200) },
             { QColor(0, 128, 0), fallback },
             { QColor(128, 0, 0), fallback },
             { QColor(0, 0, 0), fallback },
             { QColor(96, 96, 96), fallback },
         }) {
        QPalette p = saved;
        p.setColor(QPalette::Highlight, c.desktop);
        QApplication::setPalette(p);
        EXPECT_EQ(ui::qt::resolveColor(ui::clHighlight), c.expected)
            << c.desktop.name().toStdString();
    }
    QApplication::setPalette(saved);
    EXPECT_EQ(ui::qt::resolveColor(ui::clWindowFrame), QColor(96, 96, 96));
    EXPECT_EQ(ui::qt::resolveColor(ui::clBtnFace), saved.color(QPalette::Window));
    EXPECT_EQ(ui::qt::resolveColor(ui::clWindowText), saved.color(QPalette::WindowText));
    EXPECT_EQ(ui::qt::resolveColor(ui::clMaroon), QColor(128, 0, 0));
}

} // namespace
