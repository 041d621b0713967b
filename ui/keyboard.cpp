/*
 * Decides what a key does to a window's focus, zoom, grid cursor or message box, and returns the
 * decision for the caller to carry out; no control is changed here. The Tab order comes from one
 * walk of the control tree, which tabPlaces returns whole and focusStops filters by reachability.
 * nextStop, focusAfterDisabled and the access keys work on that filtered list, built afresh for
 * each call. keyAction tests zoom, Tab, access key and then the focused control, in that order,
 * and the first case that applies settles it.
 */
#include "ui/keyboard.h"

#include "ui/control.h"
#include "ui/mnemonic.h"

#include <algorithm>
#include <array>
#include <climits>

namespace ui {

namespace {

bool isPushButton(const Control& c)
{
    return c.kind() == ControlKind::Button || c.kind() == ControlKind::BitButton;
}

// Depth first: a container is listed before its contents, and they come before its next sibling.
// Graphic children are left out with everything inside them.
void collect(const Control& parent, std::vector<Control*>& places)
{
    std::vector<Control*> kids;
    for (Control* c : parent.children())
        if (!c->isGraphic())
            kids.push_back(c);
    // A negative order sorts as INT_MAX, hence last, and the stable sort keeps equal orders as the
    // children stand: orders 2, -1, 0 come out as 0, 2, -1.
    std::stable_sort(kids.begin(), kids.end(), [](const Control* a, const Control* b) {
        auto key = [](const Control* c) { return c->tabOrder() < 0 ? INT_MAX : c->tabOrder(); };
        return key(a) < key(b);
    });
    for (Control* c : kids) {
        if (hasTabPlace(*c))
            places.push_back(c);
        collect(*c, places);
    }
}

bool contains(const std::vector<Control*>& list, const Control* c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

std::optional<CellGrid::Step> gridStep(const KeyPress& k)
{
    using Step = CellGrid::Step;
    switch (k.key) {
    case Key::Left:
        return k.ctrl ? std::nullopt : std::optional(Step::Left);
    case Key::Right:
        return k.ctrl ? std::nullopt : std::optional(Step::Right);
    case Key::Up:
        return k.ctrl ? std::nullopt : std::optional(Step::Up);
    case Key::Down:
        return k.ctrl ? std::nullopt : std::optional(Step::Down);
    case Key::Home:
        return k.ctrl ? Step::First : Step::RowStart;
    case Key::End:
        return k.ctrl ? Step::Last : Step::RowEnd;
    default:
        return std::nullopt;
    }
}

KeyAction gridKey(Control& grid, const KeyPress& k)
{
    if (k.shift || k.alt || k.meta)
        return {};
    if (const std::optional<CellGrid::Step> step = gridStep(k))
        return { KeyAction::Kind::GridStep, &grid, *step };
    if ((k.key == Key::Space || k.key == Key::Return) && !k.ctrl)
        return { KeyAction::Kind::PressCell, &grid };
    return {};
}

// Shared by keyAction and zoomKeys so that both know the same keys; its static storage keeps the
// span zoomKeys returns valid.
constexpr std::array kZoomKeys {
    ZoomKey { Key::Plus, ZoomCommand::In },
    // Plus is a shifted key on many layouts; Ctrl+= is the same key there.
    ZoomKey { Key::Equal, ZoomCommand::In },
    ZoomKey { Key::Minus, ZoomCommand::Out },
    ZoomKey { Key::Zero, ZoomCommand::Fit },
};

} // namespace

const Control& rootOf(const Control& control)
{
    const Control* c = &control;
    while (c->parent())
        c = c->parent();
    return *c;
}

bool hasTabPlace(const Control& c)
{
    if (c.tabOrder() < 0)
        return false;
    switch (c.kind()) {
    case ControlKind::Button:
    case ControlKind::BitButton:
    case ControlKind::Edit:
    case ControlKind::Memo:
        return true;
    default:
        return c.cellGrid() != nullptr;
    }
}

bool isFocusStop(const Control& c)
{
    return hasTabPlace(c) && c.reachable();
}

std::vector<Control*> tabPlaces(const Control& root)
{
    std::vector<Control*> places;
    collect(root, places);
    return places;
}

std::vector<Control*> focusStops(const Control& root)
{
    std::vector<Control*> stops = tabPlaces(root);
    std::erase_if(stops, [](const Control* c) { return !c->reachable(); });
    return stops;
}

Control* nextStop(const Control& root, const Control* focused, int direction)
{
    const std::vector<Control*> stops = focusStops(root);
    if (stops.empty())
        return nullptr;
    const auto at = std::find(stops.begin(), stops.end(), focused);
    if (at == stops.end())
        return direction > 0 ? stops.front() : stops.back();
    const std::size_t n = stops.size();
    // Going back adds n - 1 because the index is unsigned and 0 - 1 would become a huge value: of
    // 3 stops, index 0 gives (0 + 2) % 3 = 2.
    const std::size_t step = direction > 0 ? 1 : n - 1;
    return stops[(std::size_t(at - stops.begin()) + step) % n];
}

Control* focusAfterDisabled(const Control& root, const Control& disabled,
    const std::vector<Control*>& before, InputSource by)
{
    if (by == InputSource::Mouse)
        return nullptr;
    const std::vector<Control*> after = focusStops(root);
    if (Control* named = disabled.focusAfterDisabling(); named && contains(after, named))
        return named;
    // Scans forward from the disabled control, itself no longer a stop, and does not wrap: with
    // stops 1 to 4 before, losing 2 and 3 gives 4, while losing 4 falls through to the first one
    // left.
    for (auto it = std::find(before.begin(), before.end(), &disabled); it != before.end(); ++it)
        if (contains(after, *it))
            return *it;
    return after.empty() ? nullptr : after.front();
}

std::span<const ZoomKey> zoomKeys()
{
    return kZoomKeys;
}

KeyAction keyAction(const Control& root, Control* focused, const KeyPress& k)
{
    using Kind = KeyAction::Kind;
    // Zoom comes first, so a focused grid or edit cannot take these keys. Shift is not tested,
    // since Plus may need it.
    if (k.ctrl && !k.alt && !k.meta)
        for (const ZoomKey& z : kZoomKeys)
            if (z.key == k.key)
                return { Kind::Zoom, nullptr, {}, z.command };
    if (k.key == Key::Tab) {
        if (k.ctrl || k.alt || k.meta)
            return {};
        Control* next = nextStop(root, focused, k.shift ? -1 : 1);
        return next ? KeyAction { Kind::Focus, next } : KeyAction { Kind::Swallow };
    }
    // AltGr arrives as Ctrl+Alt on Windows, so Ctrl is ruled out lest typing a character press a
    // button. Of buttons sharing a letter, the first in Tab order wins.
    if (k.alt && !k.ctrl && k.character) {
        const char32_t letter = upperKey(k.character);
        for (Control* c : focusStops(root))
            if (isPushButton(*c) && mnemonicOf(c->caption()) == letter)
                return { Kind::Press, c };
        return {};
    }
    if (!focused)
        return {};
    if (focused->cellGrid())
        return gridKey(*focused, k);
    if (k.key == Key::Return && isPushButton(*focused) && !k.ctrl && !k.alt && !k.meta) {
        // A key held down presses once: a button that disables itself moves
        // the focus on, and the next stop must not take the repeat.
        return k.autoRepeat ? KeyAction { Kind::Swallow } : KeyAction { Kind::Press, focused };
    }
    return {};
}

BoxAnswer boxDefault(std::span<const BoxAnswer> buttons)
{
    return buttons.empty() ? BoxAnswer::Cancel : buttons.front();
}

BoxAnswer boxCancel(std::span<const BoxAnswer> buttons)
{
    // The wanted answer leads, not the button order: Yes, No, Cancel gives Cancel; Yes, No gives
    // No; a lone Ok gives Ok.
    for (BoxAnswer wanted : { BoxAnswer::Cancel, BoxAnswer::No })
        if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end())
            return wanted;
    return buttons.empty() ? BoxAnswer::Cancel : buttons.back();
}

std::optional<BoxAnswer> boxAnswerFor(
    std::span<const BoxAnswer> buttons, const KeyPress& key, std::optional<BoxAnswer> focused)
{
    if (key.ctrl || key.alt || key.meta)
        return std::nullopt;
    switch (key.key) {
    case Key::Return:
        // A focused answer that the box does not offer is ignored in favour of the default.
        if (focused && std::find(buttons.begin(), buttons.end(), *focused) != buttons.end())
            return focused;
        return boxDefault(buttons);
    case Key::Escape:
        return boxCancel(buttons);
    default:
        return std::nullopt;
    }
}

} // namespace ui
