/*
 * Translates between Qt's keys and ui's. keyPressOf() turns an event into a named key, modifier
 * flags and a character; sequenceOf() goes the other way for zoom shortcuts. The two key tables
 * are separate, and the one back to Qt knows only the four keys plus, equal, minus and zero.
 */
#include "ui/qt/keys.h"

#include <QKeyEvent>

namespace ui::qt {

namespace {

// Different Qt keys may share one result, so Return and Enter can be told apart only by the keypad
// flag set in keyPressOf().
ui::Key keyOf(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return ui::Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ui::Key::Return;
    case Qt::Key_Escape:
        return ui::Key::Escape;
    case Qt::Key_Space:
        return ui::Key::Space;
    case Qt::Key_Left:
        return ui::Key::Left;
    case Qt::Key_Right:
        return ui::Key::Right;
    case Qt::Key_Up:
        return ui::Key::Up;
    case Qt::Key_Down:
        return ui::Key::Down;
    case Qt::Key_Home:
        return ui::Key::Home;
    case Qt::Key_End:
        return ui::Key::End;
    case Qt::Key_Plus:
        return ui::Key::Plus;
    case Qt::Key_Equal:
        return ui::Key::Equal;
    case Qt::Key_Minus:
        return ui::Key::Minus;
    case Qt::Key_0:
        return ui::Key::Zero;
    default:
        return ui::Key::Other;
    }
}

// A key outside the four gives Key_unknown, so a new zoom key needs a case here too.
int qtKeyOf(ui::Key key)
{
    switch (key) {
    case ui::Key::Plus:
        return Qt::Key_Plus;
    case ui::Key::Equal:
        return Qt::Key_Equal;
    case ui::Key::Minus:
        return Qt::Key_Minus;
    case ui::Key::Zero:
        return Qt::Key_0;
    default:
        return Qt::Key_unknown;
    }
}

} // namespace

ui::KeyPress keyPressOf(const QKeyEvent& event)
{
    ui::KeyPress k;
    k.key = keyOf(event.key());
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Qt names Shift+Tab a key of its own.
    k.shift = mods.testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
    k.ctrl = mods.testFlag(Qt::ControlModifier);
    k.alt = mods.testFlag(Qt::AltModifier);
    k.meta = mods.testFlag(Qt::MetaModifier);
    k.keypad = mods.testFlag(Qt::KeypadModifier);
    k.autoRepeat = event.isAutoRepeat();
    // A letter's key code is its capital whatever the modifiers; Latin-1's
    // letters (ä, ö, ü) likewise.
    const int code = event.key();
    // Ctrl+A has the code 0x41 and gives 'A', though its text may be a control character. Space
    // (0x20) and codes above 0xff take the first code point of the text instead; toUcs4() joins a
    // surrogate pair into one. With no text, the character keeps its default.
    if (code > 0x20 && code <= 0xff)
        k.character = char32_t(code);
    else if (const QString text = event.text(); !text.isEmpty())
        k.character = text.toUcs4().value(0);
    return k;
}

QKeySequence sequenceOf(const ui::ZoomKey& key)
{
    return QKeySequence(Qt::CTRL | Qt::Key(qtKeyOf(key.key)));
}

} // namespace ui::qt
