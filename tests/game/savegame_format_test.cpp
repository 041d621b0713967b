// The saved game's lines: what the writer produces, what the reader accepts,
// refuses and restores, and that a saved and reopened game plays on exactly
// as the unsaved one would.
#include "app/module_state.h"
#include "runtime/cp1252.h"
#include "savegame/file_format.h"
#include "savegame/writer.h"
#include "tests/support/cells.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "tests/support/temp_dir.h"
#include "ui/input.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using testing_support::captureState;
using testing_support::GameFixture;
using testing_support::GameState;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

namespace fs = std::filesystem;

// The header as it lies on disk: "ö" is the single byte 0xF6.
const std::string kHeaderBytes = "Diese Datei geh\xF6rt zu dem Spiel \"Tovrandel\"";

std::string join(const std::vector<std::string>& lines, const std::string& eol)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + eol;
    return out;
}

// A fleet of our own, laid out by hand: the ten ships of the ship table,
// horizontal, in rows 1-2 and 4-5, none touching another.
struct Ship {
    ui::Color color;
    int row;
    int column;
    // Columns covered in one of the ship's two rows, so length 4 makes 8 cells.
    int length;
};
// The sizes add up to 32 + 36 + 32 + 20 = 120 cells, as many as a started game places. Row 3 and
// one free column between neighbours keep the ships apart.
const Ship kFleet[] = {
    { ui::clYellow, 1, 1, 4 },
    { ui::clFuchsia, 1, 6, 4 },
    { ui::clPurple, 1, 11, 4 },
    { ui::clRed, 1, 16, 4 },
    { ui::clNavy, 1, 21, 6 },
    { ui::clAqua, 1, 28, 6 },
    { ui::clBlue, 1, 35, 6 },
    { ui::clGreen, 4, 1, 8 },
    { ui::clLime, 4, 10, 8 },
    { ui::clWhite, 4, 19, 10 },
};

// The upper row comes first, left to right, then the lower one. Yellow gives cells 46 to 49 and
// then 91 to 94, as cells are numbered row by row, 45 to a row.
std::vector<int> cellsOf(const Ship& ship)
{
    std::vector<int> cells;
    for (int r = ship.row; r < ship.row + 2; ++r)
        for (int c = ship.column; c < ship.column + ship.length; ++c)
            cells.push_back(testing_support::cellIndex(r, c));
    return cells;
}

const std::vector<int> kYellow = cellsOf(kFleet[0]);

using savegame::kFirstCellLine;
using savegame::kFirstFlagLine;

// The lines that hold cell k's player word and fleet word.
std::size_t playerLine(int k)
{
    return kFirstCellLine + 2 * std::size_t(k);
}
std::size_t fleetLine(int k)
{
    return playerLine(k) + 1;
}
// These cells lie in rows 22 and 33, well below the painted fleet, so shots at them are misses.
constexpr int kWater = 1000;
constexpr int kOtherWater = 1500;

// Takes a game from board to file and back in small steps: paint a fleet, shoot, take the writer's
// lines or save through the menu, then open and compare captured states. The temporary directory
// belongs to the test object, so it outlives the TearDown and SetUp pairs that tests run between
// cases.
class SaveGameFormatTest : public GameFixture {
public:
    // The running phase as a start leaves it, with our fleet.
    void paintFleet()
    {
        // Set by hand because the fleet from startGame depends on its seed. Painting only gives
        // cells a colour, so ShipAfloat has to be filled separately.
        form->GroupBox3->setEnabled(true);
        form->Label4->hide();
        ShipAfloat.fill(1);
        form->Button1->setEnabled(false);
        form->Starten1->setEnabled(false);
        for (const Ship& ship : kFleet)
            for (int k : cellsOf(ship))
                FleetGrid[k]->setBrushColor(ship.color);
    }

    // A failed ASSERT leaves only this function, not the calling test, and it compiles only where
    // the return type is void. A cell may be shot once per game, as a shot disables it.
    void shoot(const std::vector<int>& cells)
    {
        for (int k : cells)
            ASSERT_TRUE(press(k)) << "cell " << k;
    }

    std::vector<std::string> written()
    {
        form->Memo2->clear();
        savegame::writeGame(*form, *form->Memo2);
        return form->Memo2->lines();
    }

    // The writer's lines as the file holds them.
    std::vector<std::string> writtenBytes()
    {
        // In memory the lines are UTF-8; on disk the header's "ö" shrinks from two bytes to one.
        // Lines to be compared with a file, or written as one, have to come from here.
        std::vector<std::string> lines = written();
        for (std::string& line : lines)
            line = runtime::utf8ToCp1252(line);
        return lines;
    }

    void saveAs(const std::string& path)
    {
        // The answer is queued before the click, because the file dialog needs it while the click
        // is being handled.
        desktop.fileAnswers.push_back(path);
        ui::sendClick(*form->Speichernunter1);
    }

    void open(const std::string& path)
    {
        desktop.fileAnswers.push_back(path);
        ui::sendClick(*form->ffnen1);
    }

    // A different game on the board: a hit at cell 2000, then a miss at
    // 2024, so the last shots, the flags and the corner cells differ from
    // any file we open.
    void playSomethingElse()
    {
        // The reset clears the earlier fleet, so the aqua cell is the only ship cell. Once the
        // miss at 2024 has settled the hit, no ship colour is left on the fleet side, which the
        // reader's cases rely on.
        ui::sendClick(*form->Button2);
        form->GroupBox3->setEnabled(true);
        FleetGrid[2000]->setBrushColor(ui::clAqua);
        ShipAfloat.fill(1);
        shoot({ 2000, 2024 });
        form->Edit4->setText("3");
        ShipAfloat[3] = 1;
    }

    TempDir dir;
};

TEST_F(SaveGameFormatTest, WriterRightAfterStartUp)
{
    const GameState before = captureState(*form);
    const std::vector<std::string> lines = written();
    EXPECT_EQ(captureState(*form), before);

    // The games already saved fix the layout.
    EXPECT_EQ(savegame::kLineCount, 4064u);
    EXPECT_EQ(savegame::kFirstCellLine, 14u);
    ASSERT_EQ(lines.size(), savegame::kLineCount);
    EXPECT_EQ(lines[0], savegame::kHeader);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + kFirstCellLine),
        (std::vector<std::string> {
            "0", "0", "0", "2025", "0", "10", "0", "1", "0", "0", "0", "0", "0" }));
    for (int k = 0; k < board::kCellCount; ++k) {
        ASSERT_EQ(lines[playerLine(k)], "blau") << k;
        ASSERT_EQ(lines[fleetLine(k)], "black") << k;
    }
}

TEST_F(SaveGameFormatTest, WriterRightAfterGameStart)
{
    startGame(7);
    const std::vector<std::string> lines = written();
    ASSERT_EQ(lines.size(), savegame::kLineCount);
    // Five label flags, all off, then the start flag and the board flag, both on.
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + kFirstFlagLine, lines.begin() + kFirstCellLine),
        (std::vector<std::string> { "0", "0", "0", "0", "0", "1", "1" }));
    std::map<std::string, int> fleetWords;
    for (int k = 0; k < board::kCellCount; ++k) {
        ASSERT_EQ(lines[playerLine(k)], "blau") << k;
        ++fleetWords[lines[fleetLine(k)]];
    }
    // The placement depends on the seed, the totals do not: 120 ship cells leave 2,025 - 120 =
    // 1,905 black ones. Full counts also show that no ship covers part of another.
    EXPECT_EQ(fleetWords,
        (std::map<std::string, int> { { "black", 1905 }, { "yellow", 8 }, { "fuchsia", 8 },
            { "purple", 8 }, { "red", 8 }, { "navy", 12 }, { "aqua", 12 }, { "blue", 12 },
            { "green", 16 }, { "lime", 16 }, { "white", 20 } }));
}

// A shot changes its cell's look again when the next one falls. So the first hit is already "grau"
// and the miss "schwarz" when the game is written, while the latest hit is still "gruen". Only a
// latest miss is "rot", hence the further shot at the end.
TEST_F(SaveGameFormatTest, WriterNamesEveryCellStateAndTheInvertedStartButton)
{
    paintFleet();
    shoot({ kYellow[0], kWater, kYellow[1] }); // grau, schwarz, gruen + gray
    const std::vector<std::string> lines = written();
    EXPECT_EQ(lines[12], "1"); // started: the start button is disabled
    EXPECT_EQ(lines[13], "1");
    EXPECT_EQ(lines[10], "1"); // "Treffer!"
    EXPECT_EQ(lines[11], "0");
    EXPECT_EQ(lines[1], "2");
    EXPECT_EQ(lines[2], "1");
    EXPECT_EQ(lines[3], "3");
    EXPECT_EQ(lines[4], "2022");
    auto playerWordOf = [&](int k) { return lines[playerLine(k)]; };
    auto fleetWordOf = [&](int k) { return lines[fleetLine(k)]; };
    EXPECT_EQ(playerWordOf(kYellow[0]), "grau");
    EXPECT_EQ(playerWordOf(kWater), "schwarz");
    EXPECT_EQ(playerWordOf(kYellow[1]), "gruen");
    // A settled hit has the same fleet word as water; only the player word still tells that a ship
    // lay there.
    EXPECT_EQ(fleetWordOf(kYellow[0]), "black");
    EXPECT_EQ(fleetWordOf(kYellow[1]), "gray");
    EXPECT_EQ(fleetWordOf(kYellow[2]), "yellow");
    shoot({ kOtherWater });
    EXPECT_EQ(written()[playerLine(kOtherWater)], "rot");
}

TEST_F(SaveGameFormatTest, FileIsWindows1252WithCrLfAfterEveryLine)
{
    paintFleet();
    shoot({ kYellow[0] });
    const std::string path = dir.file("spiel.txt");
    saveAs(path);
    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes, join(writtenBytes(), "\r\n"));
    EXPECT_EQ(bytes.substr(0, 45), kHeaderBytes + "\r\n"); // 43 bytes, no byte-order mark
    EXPECT_EQ(std::size_t(std::count(bytes.begin(), bytes.end(), '\n')), savegame::kLineCount);
    EXPECT_EQ(std::size_t(std::count(bytes.begin(), bytes.end(), '\r')), savegame::kLineCount);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // The header's "ö" is the only byte above 0x7F. The cast matters where char is signed: 0xF6
    // would be -10 there and never reach 0x80.
    EXPECT_TRUE(std::none_of(bytes.begin() + 45, bytes.end(),
        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

// Whatever bytes a counter line holds come back unchanged when the game is
// saved again. NUL, CR and LF cannot stand inside a line; every other byte
// is in it.
TEST_F(SaveGameFormatTest, CounterLineBytesSurviveOpenAndSave)
{
    std::string odd;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            odd += char(b);
    ASSERT_EQ(odd.size(), 253u);
    std::vector<std::string> lines = writtenBytes();
    lines[1] = odd;
    // Five of these bytes, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, have no character assigned in
    // Windows-1252, so a strict conversion to UTF-8 would lose them.
    lines[6] = "\x80\x81\x8D\x8F\x90\x9D\xF6";
    const std::string source = dir.file("quelle.txt");
    writeBytes(source, join(lines, "\r\n"));

    open(source);
    // Shows that the file was accepted; after a refusal the copy would hold the start-up game
    // instead.
    ASSERT_EQ(CurrentFileName, source);
    const std::string copy = dir.file("kopie.txt");
    saveAs(copy);
    EXPECT_EQ(readBytes(copy), readBytes(source));
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SaveGameFormatTest, ReopenedGamePlaysOnAsIfNeverSaved)
{
    struct Case {
        const char* name;
        std::vector<int> shots;
        int next;
        bool randomFleet = false; // "Spiel starten" instead of our own fleet
    };
    std::vector<int> everySeventh;
    // Cells 3, 10, 17 and so on up to 2019, 289 shots in all. The case's next shot, 2024, is not
    // among them and so is still possible.
    for (int k = 3; k < board::kCellCount; k += 7)
        everySeventh.push_back(k);
    std::vector<int> allShipCells;
    for (const Ship& ship : kFleet)
        for (int k : cellsOf(ship))
            allShipCells.push_back(k);
    const std::vector<Case> cases = {
        { "no shot yet", {}, kYellow[0] },
        { "last shot a hit", { kWater, kYellow[0] }, kYellow[1] },
        { "last shot a miss", { kYellow[0], kWater }, kYellow[1] },
        { "last shot sank a ship", kYellow, kOtherWater },
        { "whole fleet sunk", allShipCells, kWater },
        { "a started game, many shots", everySeventh, 2024, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for this test and runs TearDown at its end, so a
        // fresh form for each case needs the pair in this order.
        TearDown();
        SetUp();
        if (c.randomFleet)
            startGame(11);
        else
            paintFleet();
        shoot(c.shots);
        const std::string path = dir.file("spiel.txt");
        // The cases share the directory. Without this, a save that did nothing would leave the
        // previous case's file to be opened.
        fs::remove(path);
        saveAs(path);
        ASSERT_EQ(CurrentFileName, path);
        // Taken after saving, because the state includes the file name, which saving sets.
        const GameState saved = captureState(*form);
        shoot({ c.next });
        const GameState unsaved = captureState(*form);

        playSomethingElse();
        open(path);
        GameState reopened = captureState(*form);
        // After a miss, or before any shot, the fleet-side cell is not in
        // the file; the next shot's settling does not need it.
        const ui::Color latest = saved.player[saved.lastShot];
        // "gruen" or "rot" in the file names the last shot's cell, and "gruen" comes with a "gray"
        // for the fleet side. With kWater shot last, lastShot is therefore compared, but fleetShot
        // is taken over from the saved state.
        if (latest != ui::clGreen && latest != ui::clMaroon)
            reopened.lastShot = saved.lastShot;
        if (latest != ui::clGreen)
            reopened.fleetShot = saved.fleetShot;
        EXPECT_EQ(reopened, saved);

        shoot({ c.next });
        EXPECT_EQ(captureState(*form), unsaved);
        EXPECT_TRUE(desktop.errors.empty());
    }
}

// One saved game, taken apart in every way the reader must cope with. The
// game on the board before each open differs from the file's everywhere it
// can, so a refusal that touched anything would show.
TEST_F(SaveGameFormatTest, ReaderAcceptsRefusesAndRestores)
{
    using Lines = std::vector<std::string>;
    auto cellLine = [](int k, bool fleetSide) { return fleetSide ? fleetLine(k) : playerLine(k); };
    auto setFlags = [](const std::string& text) {
        // The text is captured by value, because the lambda runs after the argument is gone.
        return [text](Lines& l) {
            std::fill(l.begin() + kFirstFlagLine, l.begin() + kFirstCellLine, text);
        };
    };
    struct Case {
        const char* name;
        std::function<void(Lines&)> change;
        // In these cases the reader refuses over a wrong header, too few lines or an empty line.
        // An unknown word or a counter that is no number is accepted.
        bool accepted;
        // Adjusts the saved state to what this file restores.
        std::function<void(GameState& expected, const GameState& before)> expect = {};
        std::string eol = "\r\n";
        bool lastLineEnds = true;
    };
    // A player word lost at cell k: the later ones land one cell early and
    // the last cell keeps the colour it had.
    auto playerWordsShiftFrom = [](int k) {
        return [k](GameState& e, const GameState& before) {
            // With k = 100, cell 101's word lands on cell 100 and the "schwarz" of cell 1000 on
            // cell 999. Copying in place works because the target starts before the source. Cell
            // 2024 gets no word and keeps the miss from playSomethingElse.
            std::copy(e.player.begin() + k + 1, e.player.end(), e.player.begin() + k);
            e.player[2024] = before.player[2024];
            for (int j = 0; j < board::kCellCount; ++j)
                e.playerEnabled[j] = e.player[j] == ui::clHighlight;
        };
    };
    const std::vector<Case> cases = {
        { "as written", {}, true },
        { "LF alone ends the lines", {}, true, {}, "\n" },
        { "CR alone ends the lines", {}, true, {}, "\r" },
        { "the last line without its end", {}, true, {}, "\r\n", false },
        { "further lines after line 4063",
            [](Lines& l) {
                // "rot" is a valid player word, yet past the last line it must reach no cell.
                l.insert(l.end(), { "rot", "", "x" });
            },
            true },
        { "fleet word before player word",
            [&](Lines& l) {
                // The word itself tells which grid it belongs to, and each grid is filled in the
                // order of its own words, so the order within a pair does not matter.
                for (int k = 0; k < board::kCellCount; ++k)
                    std::swap(l[cellLine(k, false)], l[cellLine(k, true)]);
            },
            true },
        { "header in UTF-8",
            [](Lines& l) { l[0] = "Diese Datei geh\xC3\xB6rt zu dem Spiel \"Tovrandel\""; },
            false },
        { "header in another case",
            [](Lines& l) { l[0] = "Diese Datei geh\xF6rt zu dem Spiel \"TOVRANDEL\""; }, false },
        { "header with a byte-order mark", [](Lines& l) { l[0] = "\xEF\xBB\xBF" + l[0]; }, false },
        { "header with a trailing blank", [](Lines& l) { l[0] += ' '; }, false },
        { "4,063 lines", [](Lines& l) { l.pop_back(); }, false },
        { "an empty counter", [](Lines& l) { l[3].clear(); }, false },
        { "an empty cell line", [&](Lines& l) { l[cellLine(1500, true)].clear(); }, false },
        { "an unknown word in place of a player word",
            [&](Lines& l) { l[cellLine(100, false)] = "lila"; }, true, playerWordsShiftFrom(100) },
        { "a player word in the wrong case", [&](Lines& l) { l[cellLine(700, false)] = "Blau"; },
            true, playerWordsShiftFrom(700) },
        { "flag lines \"0\"", setFlags("0"), true,
            [](GameState& e, const GameState&) {
                // "0", "2" and "true" all read as off; only "1" is on. The start flag is inverted,
                // so off means that both start controls are enabled.
                e.labels = {};
                e.button1 = e.starten1 = true;
                e.board = false;
            } },
        { "flag lines \"2\"", setFlags("2"), true,
            [](GameState& e, const GameState&) {
                e.labels = {};
                e.button1 = e.starten1 = true;
                e.board = false;
            } },
        { "flag lines \"true\"", setFlags("true"), true,
            [](GameState& e, const GameState&) {
                e.labels = {};
                e.button1 = e.starten1 = true;
                e.board = false;
            } },
        { "flag lines \"1\"", setFlags("1"), true,
            [](GameState& e, const GameState&) {
                e.labels = { true, true, true, true, true };
                e.button1 = e.starten1 = false;
                e.board = true;
            } },
        { "counters \"007\" and not a number",
            [](Lines& l) {
                l[1] = "007";
                l[3] = "viele";
            },
            true,
            [](GameState& e, const GameState&) {
                e.counters[1] = "007";
                e.counters[0] = "viele";
            } },
        { "more player words than cells",
            [&](Lines& l) {
                // 2,025 "blau" first, then 2,025 more that must reach nothing.
                for (std::size_t i = savegame::kFirstCellLine; i < savegame::kLineCount; ++i)
                    l[i] = i < savegame::kFirstCellLine + board::kCellCount ? "blau" : "rot";
            },
            true,
            [](GameState& e, const GameState& before) {
                e.player.fill(ui::clHighlight);
                e.playerEnabled.fill(true);
                e.fleet = before.fleet;
                // The file has no line for the ships afloat. They are worked out from the fleet's
                // colours, and the board before this open shows no ship.
                e.afloat.fill(0);
                e.lastShot = before.lastShot;
                e.fleetShot = before.fleetShot;
            } },
        { "more fleet words than cells",
            [&](Lines& l) {
                for (std::size_t i = savegame::kFirstCellLine; i < savegame::kLineCount; ++i)
                    l[i] = i < savegame::kFirstCellLine + board::kCellCount ? "yellow" : "red";
            },
            true,
            [](GameState& e, const GameState& before) {
                e.player = before.player;
                for (int k = 0; k < board::kCellCount; ++k)
                    e.playerEnabled[k] = e.player[k] == ui::clHighlight;
                e.fleet.fill(ui::clYellow);
                // With every fleet cell yellow, only the first entry has cells left; the "red"
                // words came too late to find one.
                e.afloat = { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
                e.lastShot = before.lastShot;
                e.fleetShot = before.fleetShot;
            } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The file: a running game whose last shot is a hit.
        paintFleet();
        // A hit as the last shot puts both "gruen" and "gray" into the file, so lastShot and
        // fleetShot can be compared without allowances.
        shoot({ kWater, kYellow[0] });
        Lines lines = writtenBytes();
        GameState expected = captureState(*form);

        playSomethingElse();
        const GameState before = captureState(*form);
        if (c.change)
            c.change(lines);
        std::string bytes = join(lines, c.eol);
        if (!c.lastLineEnds)
            bytes.resize(bytes.size() - c.eol.size());
        const std::string path = dir.file("fall.txt");
        writeBytes(path, bytes);

        open(path);
        // A refusal gives no message either. It shows only in the state, which stays as it was,
        // file name included.
        EXPECT_TRUE(desktop.errors.empty());
        if (!c.accepted) {
            EXPECT_EQ(captureState(*form), before);
            continue;
        }
        expected.fileName = path;
        if (c.expect)
            c.expect(expected, before);
        EXPECT_EQ(captureState(*form), expected);
    }
}

} // namespace
