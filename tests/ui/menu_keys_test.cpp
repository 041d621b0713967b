// The keys of an open menu: the highlight rests on greyed items too, so the
// same keys reach the same item whichever items are greyed.
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/menu_keys.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace ui {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// MenuKeyAction. The kind is shown as its number in the enum.
void PrintTo(const MenuKeyAction& a, std::ostream* os)
{
    *os << "{kind " << int(a.kind) << ", item " << a.item << "}";
}

} // namespace ui

namespace {

using Kind = ui::MenuKeyAction::Kind;

// Sets the key alone. The members left out keep their defaults, so the press carries no typed
// character.
ui::KeyPress press(ui::Key key)
{
    return { .key = key };
}
ui::KeyPress letter(char32_t c, bool alt = false)
{
    // Designated initialisers have to follow the order in which KeyPress declares its members, so
    // character comes before alt.
    return { .character = c, .alt = alt };
}

// Two menus: one of three commands without access keys, as a window's
// "Spiel" menu; one with a separator, a hidden item, access keys, two that
// share one, and a title with items of its own.
class MenuKeysTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture and runs this before each test, so items greyed or hidden in
    // one test are back in the next.
    void SetUp() override
    {
        auto* bar = form.make<ui::MainMenu>(&form);
        play = item(bar, "&Spiel");
        // The order of creation gives the indices the tests count on: "Starten" 0, "Zurücksetzen"
        // 1, "Beenden" 2.
        start = item(play, "Starten");
        reset = item(play, "Zurücksetzen");
        quit = item(play, "Beenden");

        file = item(bar, "&Datei");
        open = item(file, "Ö&ffnen...");
        item(file, "-");
        // A hidden item keeps its place in the count. It is index 2, so "Speichern" after it is 3.
        item(file, "&Versteckt")->setVisible(false);
        save = item(file, "&Speichern");
        saveAs = item(file, "Speichern &unter...");
        send = item(file, "&Senden");
        recent = item(file, "&Zuletzt");
        // Its parent is "Zuletzt", not "Datei". That makes "Zuletzt" a title and takes no index in
        // "Datei", where "Drucken" is therefore 7.
        item(recent, "eins");
        print = item(file, "&Drucken");
    }

    ui::MenuItem* item(ui::Control* parent, const char* caption)
    {
        auto* i = form.make<ui::MenuItem>(parent);
        i->setCaption(caption);
        return i;
    }

    // Where the highlight is after `keys` from a menu opened by the
    // keyboard, and what was chosen ("" for nothing).
    std::pair<int, std::string> run(const ui::Control& title, const std::vector<ui::KeyPress>& keys)
    {
        // The run starts where an opened menu does, so an empty list of keys returns this index.
        int at = ui::firstHighlight(title);
        for (const ui::KeyPress& k : keys) {
            // The highlight is handed in with each key and comes back in the action, so this loop
            // has to carry it from one key to the next.
            const ui::MenuKeyAction a = ui::menuKeyAction(title, at, k);
            // Choose and Close end the run and leave later keys unread. The other kinds, Swallow
            // and None, match no branch: the highlight stays and the next key is tried.
            if (a.kind == Kind::Highlight)
                at = a.item;
            else if (a.kind == Kind::Choose)
                return { at, ui::menuItems(title)[std::size_t(a.item)]->caption() };
            else if (a.kind == Kind::Close)
                return { at, "" };
        }
        // Running out of keys gives the same empty string as Close, so a caller cannot tell the
        // two apart from this result.
        return { at, "" };
    }

    ui::Form form;
    ui::MenuItem* play = nullptr;
    ui::MenuItem* start = nullptr;
    ui::MenuItem* reset = nullptr;
    ui::MenuItem* quit = nullptr;
    ui::MenuItem* file = nullptr;
    // Has no items of its own, so it also serves as the empty menu in the test of the first
    // highlight.
    ui::MenuItem* open = nullptr;
    ui::MenuItem* save = nullptr;
    ui::MenuItem* saveAs = nullptr;
    ui::MenuItem* send = nullptr;
    ui::MenuItem* recent = nullptr;
    ui::MenuItem* print = nullptr;
};

TEST_F(MenuKeysTest, EachKeyMovesChoosesOrLeavesTheMenuAlone)
{
    // Items of "Datei": 0 Öffnen, 1 separator, 2 hidden, 3 Speichern,
    // 4 Speichern unter, 5 Senden, 6 Zuletzt (a title), 7 Drucken.
    save->setEnabled(false);
    // The last item is greyed as well, so Up from none, Up from the first and End all have to land
    // on a greyed item.
    print->setEnabled(false);
    struct Case {
        const char* what;
        // An index among all items, the separator and the hidden one included; -1 stands for no
        // highlight.
        int highlighted;
        ui::KeyPress key;
        ui::MenuKeyAction expected;
    };
    // Swallow and None are told apart on purpose. D belongs to the greyed "Drucken" and is
    // swallowed, while V belongs to a hidden item and is left to others. F finds item 0 although
    // its ampersand follows the non-ASCII letter in "Ö&ffnen...". A row that names only a kind
    // leaves the item at its default.
    const Case cases[] = {
        { "Down from none goes to the first", -1, press(ui::Key::Down), { Kind::Highlight, 0 } },
        { "Up from none goes to the last, greyed", -1, press(ui::Key::Up), { Kind::Highlight, 7 } },
        { "Down skips the separator and the hidden item, not the greyed one", 0,
            press(ui::Key::Down), { Kind::Highlight, 3 } },
        { "Up from the greyed one skips them back", 3, press(ui::Key::Up), { Kind::Highlight, 0 } },
        { "Down wraps at the end", 7, press(ui::Key::Down), { Kind::Highlight, 0 } },
        { "Up wraps at the start", 0, press(ui::Key::Up), { Kind::Highlight, 7 } },
        { "Home", 5, press(ui::Key::Home), { Kind::Highlight, 0 } },
        { "End", 0, press(ui::Key::End), { Kind::Highlight, 7 } },
        { "Return chooses an item", 4, press(ui::Key::Return), { Kind::Choose, 4 } },
        { "Space chooses as Return does", 4, press(ui::Key::Space), { Kind::Choose, 4 } },
        { "Return on a greyed item runs nothing and closes the menus", 3, press(ui::Key::Return),
            { Kind::Close } },
        { "Space on a greyed item likewise", 3, press(ui::Key::Space), { Kind::Close } },
        { "Return with no highlight does nothing", -1, press(ui::Key::Return), { Kind::Swallow } },
        { "Return on a title opens it", 6, press(ui::Key::Return), { Kind::Choose, 6 } },
        { "an access key chooses its item", 0, letter(U'u'), { Kind::Choose, 4 } },
        { "with Alt too", 0, letter(U'u', true), { Kind::Choose, 4 } },
        { "an access key beyond ASCII", 5, letter(U'f'), { Kind::Choose, 0 } },
        { "the access key of a greyed item does nothing", 0, letter(U'd'), { Kind::Swallow } },
        { "with Alt neither", 0, letter(U'd', true), { Kind::Swallow } },
        { "a key shared with a greyed item is the other's alone", 0, letter(U's'),
            { Kind::Choose, 5 } },
        { "the access key of a hidden item is none", 0, letter(U'v'), { Kind::None } },
        { "an access key of a title opens it", 0, letter(U'z'), { Kind::Choose, 6 } },
        { "a letter of no item is the menu bar's", 0, letter(U'x', true), { Kind::None } },
        { "Left and Right are the menu bar's", 0, press(ui::Key::Right), { Kind::None } },
        { "Escape is the back end's", 0, press(ui::Key::Escape), { Kind::None } },
        { "Ctrl with a key is not the menu's", 0, { .key = ui::Key::Down, .ctrl = true },
            { Kind::None } },
        { "Alt with a key that types nothing is the menu bar's", 0,
            { .key = ui::Key::Down, .alt = true }, { Kind::None } },
        { "a highlight on an item it cannot rest on counts as none", 1, press(ui::Key::Down),
            { Kind::Highlight, 0 } },
    };
    // Each row starts from its own highlight, so the order of the rows does not matter and a
    // failed one does not stop the rest.
    for (const Case& c : cases)
        EXPECT_EQ(ui::menuKeyAction(*file, c.highlighted, c.key), c.expected) << c.what;
}

TEST_F(MenuKeysTest, AccessKeysSharedByItemsHighlightEachInTurn)
{
    // "Speichern" and "Senden" share S; with "Speichern" greyed, S is
    // "Senden"'s alone and chooses it.
    EXPECT_EQ(
        ui::menuKeyAction(*file, 0, letter(U's')), (ui::MenuKeyAction { Kind::Highlight, 3 }));
    // The search goes on after the highlighted item: from 3 it passes "Speichern unter", whose key
    // is U, and stops at 5.
    EXPECT_EQ(
        ui::menuKeyAction(*file, 3, letter(U's')), (ui::MenuKeyAction { Kind::Highlight, 5 }));
    // From the last holder of the key it wraps round to 3. The capital letter shows that case
    // makes no difference.
    EXPECT_EQ(
        ui::menuKeyAction(*file, 5, letter(U'S')), (ui::MenuKeyAction { Kind::Highlight, 3 }));
    save->setEnabled(false);
    EXPECT_EQ(ui::menuKeyAction(*file, 0, letter(U's')), (ui::MenuKeyAction { Kind::Choose, 5 }));
    send->setEnabled(false);
    // With both holders greyed the key still belongs to this menu, so it is swallowed and not
    // passed on.
    EXPECT_EQ(ui::menuKeyAction(*file, 0, letter(U's')), (ui::MenuKeyAction { Kind::Swallow }));
}

TEST_F(MenuKeysTest, TheSameKeysReachTheSameItemWhateverIsGreyed)
{
    // Held in the order of their indices, so that a highlight can be used directly as an index
    // here.
    const std::vector<ui::MenuItem*> items { start, reset, quit };
    const std::vector<std::vector<ui::KeyPress>> sequences {
        {},
        { press(ui::Key::Down) },
        { press(ui::Key::Down), press(ui::Key::Down) },
        { press(ui::Key::Up) },
        { press(ui::Key::End), press(ui::Key::Up) },
        { press(ui::Key::Down), press(ui::Key::Home) },
    };
    // Where each sequence ends with nothing greyed, the item and its index.
    std::vector<int> reached;
    for (const auto& keys : sequences)
        reached.push_back(run(*play, keys).first);
    // Fixed numbers pin the starting point, as the loop below only compares later runs with it. Up
    // wraps from 0 to 2; End then Up goes to 2 and back to 1.
    EXPECT_EQ(reached, (std::vector<int> { 0, 1, 2, 2, 1, 0 }));

    // Bit i greys item i, so the eight values cover all combinations. With 5, binary 101,
    // "Starten" and "Beenden" are greyed.
    for (unsigned greyed = 0; greyed < 8; ++greyed) {
        // Sets each item both ways, so nothing stays greyed from the pass before.
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->setEnabled((greyed & (1u << i)) == 0);
        for (std::size_t s = 0; s < sequences.size(); ++s) {
            // A copy, so that Return is not added to the shared sequence again on each pass.
            std::vector<ui::KeyPress> keys = sequences[s];
            keys.push_back(press(ui::Key::Return));
            const auto [at, chosen] = run(*play, keys);
            EXPECT_EQ(at, reached[s]) << "greyed " << greyed << ", sequence " << s;
            // With greyed at 5, sequence 3 (Up) still reaches index 2, but "Beenden" is greyed and
            // the choice is empty.
            const ui::MenuItem* target = items[std::size_t(reached[s])];
            // Return chooses the item reached, or nothing where it is greyed.
            EXPECT_EQ(chosen, target->enabled() ? target->caption() : "")
                << "greyed " << greyed << ", sequence " << s;
        }
    }
}

TEST_F(MenuKeysTest, AMenuOpensOnItsFirstItemGreyedOrNot)
{
    EXPECT_EQ(ui::firstHighlight(*play), 0);
    start->setEnabled(false);
    EXPECT_EQ(ui::firstHighlight(*play), 0);
    // Hiding, unlike greying, moves the first highlight on to 1; the hidden item still counts as
    // 0.
    start->setVisible(false);
    EXPECT_EQ(ui::firstHighlight(*play), 1);
    EXPECT_EQ(ui::firstHighlight(*file), 0);
    EXPECT_EQ(ui::firstHighlight(*open), -1);
    // With no item to land on, Down gives a default action.
    EXPECT_EQ(ui::menuKeyAction(*open, -1, press(ui::Key::Down)), (ui::MenuKeyAction {}));
}

// Alt and a letter open the title whose access key it is, in either case;
// a hidden title, or a letter no title has, opens nothing.
TEST_F(MenuKeysTest, AltAndATitlesKeyOpenItsMenu)
{
    // The menu bar is a local of SetUp, so it is reached through one of its titles.
    const ui::Control& bar = *play->parent();
    EXPECT_EQ(ui::menuTitleForKey(bar, U's'), play);
    EXPECT_EQ(ui::menuTitleForKey(bar, U'D'), file);
    EXPECT_EQ(ui::menuTitleForKey(bar, U'x'), nullptr);
    file->setVisible(false);
    EXPECT_EQ(ui::menuTitleForKey(bar, U'd'), nullptr);
}

} // namespace
