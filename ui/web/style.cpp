#include "ui/web/style.h"

#include "ui/application.h"
#include "ui/font_stand_ins.h"
#include "ui/mnemonic.h"

#include <cstdio>

namespace ui::web {

namespace {

std::string hex(ui::Color c)
{
    // Room for '#', six digits and the terminating zero; rgb(48, 140, 198) gives "#308cc6".
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c.red(), c.green(), c.blue());
    return out;
}

// A page has no desktop scheme to ask: the light scheme the Linux build
// shows on a stock desktop.
ui::Color schemeColor(ui::SystemColor color)
{
    switch (color) {
    case ui::SystemColor::Highlight:
        return ui::Color::rgb(48, 140, 198);
    case ui::SystemColor::WindowFrame:
        return ui::Color::rgb(118, 118, 118);
    case ui::SystemColor::BtnFace:
        return ui::Color::rgb(239, 239, 239);
    case ui::SystemColor::WindowText:
        return ui::clBlack;
    }
    return ui::clBlack;
}

} // namespace

std::string cssColor(ui::Color color)
{
    if (!color.isSystem())
        return hex(color);
    const ui::Application& app = ui::Application::instance();
    if (const std::optional<ui::Color> pinned = app.pinnedSystemColor(color.systemColor()))
        return hex(*pinned);
    const ui::Color own = schemeColor(color.systemColor());
    // Only an unpinned highlight gets here. The replacement runs through cssColor again, so it may
    // be a system colour too, but not Highlight itself, which would come back here.
    if (color.systemColor() == ui::SystemColor::Highlight)
        for (ui::Color avoid : app.highlightUnlike())
            if (!avoid.isSystem() && avoid == own)
                return cssColor(app.highlightInstead());
    return hex(own);
}

std::string greyedColor()
{
    return "#a0a0a0";
}

std::string familyOf(const std::string& face)
{
    return std::string(ui::fontStandIn(face));
}

std::string markedCaption(const std::string& caption)
{
    const ui::MnemonicParts parts = ui::mnemonicParts(caption);
    // Without a key no marks are added; "Da&tei" becomes "Da", \x01, "t", \x01, "ei".
    if (parts.key.empty())
        return parts.before;
    return parts.before + "\x01" + parts.key + "\x01" + parts.after;
}

std::string canvasFont(const ui::Font& font)
{
    // CSS wants style and weight before the size, and the family last.
    std::string out;
    if (font.italic)
        out += "italic ";
    if (font.bold)
        out += "bold ";
    return out + std::to_string(font.height) + "px '" + familyOf(font.name) + "'";
}

} // namespace ui::web
