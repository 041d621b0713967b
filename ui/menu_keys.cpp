/*
 * Works out what a key does in an open menu, given the item highlighted now, and returns an action
 * with an index for the caller to apply. The item list is built afresh for each key. Indexes count
 * hidden items and separators too, so the searches pass over those through canHighlight instead of
 * removing them from the list.
 */
#include "ui/menu_keys.h"

#include "ui/menu.h"
#include "ui/mnemonic.h"

namespace ui {

namespace {

// Goes once round the ring, ending on `from` itself when that is an index, so a lone highlightable
// item is found again. Adding n before the second % mends C++'s negative remainder: 5 items, from
// 0, direction -1 gives -1, then 4. An empty list never enters the loop, which avoids a division
// by zero.
int stepFrom(const std::vector<MenuItem*>& items, int from, int direction)
{
    const int n = int(items.size());
    for (int i = 1; i <= n; ++i) {
        const int at = ((from + direction * i) % n + n) % n;
        if (canHighlight(*items[std::size_t(at)]))
            return at;
    }
    return -1;
}

int lastHighlight(const std::vector<MenuItem*>& items)
{
    for (int i = int(items.size()) - 1; i >= 0; --i)
        if (canHighlight(*items[std::size_t(i)]))
            return i;
    return -1;
}

MenuKeyAction highlight(int item)
{
    return item < 0 ? MenuKeyAction { MenuKeyAction::Kind::Swallow }
                    : MenuKeyAction { MenuKeyAction::Kind::Highlight, item };
}

MenuKeyAction byAccessKey(const std::vector<MenuItem*>& items, int highlighted, char32_t letter)
{
    std::vector<int> matching;
    bool greyedMatches = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!canHighlight(*items[i]) || mnemonicOf(items[i]->caption()) != letter)
            continue;
        if (items[i]->enabled())
            matching.push_back(int(i));
        else
            greyedMatches = true;
    }
    if (matching.size() == 1)
        return { MenuKeyAction::Kind::Choose, matching.front() };
    if (matching.empty())
        return { greyedMatches ? MenuKeyAction::Kind::Swallow : MenuKeyAction::Kind::None };
    // Several share it: each press highlights the next of them.
    for (int i : matching)
        if (i > highlighted)
            return highlight(i);
    // No match lies after the highlight, so it wraps: with matches at 1 and 4, highlight 4 goes
    // back to 1.
    return highlight(matching.front());
}

} // namespace

std::vector<MenuItem*> menuItems(const Control& title)
{
    std::vector<MenuItem*> items;
    for (Control* c : title.children())
        if (c->kind() == ControlKind::MenuItem)
            items.push_back(static_cast<MenuItem*>(c));
    return items;
}

bool canHighlight(const MenuItem& item)
{
    return item.visible() && item.caption() != "-";
}

int firstHighlight(const Control& title)
{
    const std::vector<MenuItem*> items = menuItems(title);
    return items.empty() ? -1 : stepFrom(items, -1, 1);
}

MenuKeyAction menuKeyAction(const Control& title, int highlighted, const KeyPress& key)
{
    using Kind = MenuKeyAction::Kind;
    const std::vector<MenuItem*> items = menuItems(title);
    if (items.empty() || key.ctrl || key.meta)
        return {};
    // An index that no longer fits the items counts as no highlight; without this, Return could
    // read past the end of the list.
    if (highlighted >= int(items.size())
        || (highlighted >= 0 && !canHighlight(*items[std::size_t(highlighted)])))
        highlighted = -1;
    // Alt with a key that types nothing belongs to the menu bar.
    if (key.alt && !key.character)
        return {};
    switch (key.key) {
    case Key::Down:
        return highlight(stepFrom(items, highlighted < 0 ? -1 : highlighted, 1));
    case Key::Up:
        // With no highlight, Up starts from 0 so that its first step lands on the last item;
        // starting from -1 would skip it.
        return highlight(stepFrom(items, highlighted < 0 ? 0 : highlighted, -1));
    case Key::Home:
        return highlight(stepFrom(items, -1, 1));
    case Key::End:
        return highlight(lastHighlight(items));
    case Key::Return:
    case Key::Space:
        if (highlighted < 0)
            return { Kind::Swallow };
        if (!items[std::size_t(highlighted)]->enabled())
            return { Kind::Close };
        return { Kind::Choose, highlighted };
    default:
        break;
    }
    if (key.character)
        return byAccessKey(items, highlighted, upperKey(key.character));
    return {};
}

Control* menuTitleForKey(const Control& menuBar, char32_t character)
{
    const char32_t wanted = upperKey(character);
    // mnemonicOf gives 0 for a caption without an access key, so a 0 let through here would match
    // such a title.
    if (!wanted)
        return nullptr;
    for (Control* title : menuBar.children())
        if (mnemonicOf(title->caption()) == wanted && title->reachable())
            return title;
    return nullptr;
}

} // namespace ui
