#pragma once

#include "ui/key.h"

#include <vector>

namespace ui {

class Control;
class MenuItem;

// The keys of an open menu, once for every back end whose menus are not the
// desktop's own. The highlight rests on greyed items too: they can be
// highlighted but not chosen, so that the same keys reach the same item
// whichever items are greyed, and a key meant for an item that is greyed now
// never runs its neighbour.

// The items of the menu that `title` opens, in their order: its children
// that are menu items, hidden ones and separators too, so that an index is
// the same as the back end's.
std::vector<MenuItem*> menuItems(const Control& title);

// Whether the highlight can rest on the item: shown and not a separator,
// greyed or not.
bool canHighlight(const MenuItem& item);

// The item highlighted when the menu opens from the keyboard: the first
// one it can rest on; -1 for none.
int firstHighlight(const Control& title);

struct MenuKeyAction {
    enum class Kind {
        // Not a key of the menu's items: the back end's menu takes it (Left
        // and Right to the next title, Escape to close).
        None,
        // Taken, and nothing happens; the menu stays open as it is.
        Swallow,
        // The highlight moves to `item`.
        Highlight,
        // `item` is chosen: the menu closes and its command runs, or, for a
        // title with items of its own, its menu opens.
        Choose,
        // The menus close, up to and with the menu bar's keyboard mode, and
        // nothing runs: Return on a greyed item, as the designed platform's
        // native menus do.
        Close,
    };
    Kind kind = Kind::None;
    int item = -1;

    bool operator==(const MenuKeyAction&) const = default;
};

// What `key` does in the open menu of `title` while the item at
// `highlighted` is highlighted (-1 for none). Up and Down move to the
// previous and next item the highlight can rest on, wrapping; Home and End
// to the first and last. Return and Space choose the highlighted item; on
// a greyed one they run nothing and close the menus. A letter, with or without Alt, chooses the
// one item whose access key it is, or, where several share it, highlights
// the next of them; the access key of a greyed item does nothing.
MenuKeyAction menuKeyAction(const Control& title, int highlighted, const KeyPress& key);

// The title of the menu bar that Alt and `character` open, as a desktop's
// menu bar does: the first reachable one whose access key it is; null for
// none.
Control* menuTitleForKey(const Control& menuBar, char32_t character);

} // namespace ui
