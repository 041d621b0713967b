#include "ui/default_extension.h"

namespace ui {
namespace {

// Any byte of a character beyond ASCII counts as a letter: "brief.ä" keeps
// its ending.
bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

} // namespace

std::string withDefaultExtension(
    const std::string& name, const std::string& extension, PathStyle style)
{
    const std::size_t slash
        = style == PathStyle::Windows ? name.find_last_of("/\\:") : name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (extension.empty() || base == name.size())
        return name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot >= base) {
        for (std::size_t i = dot + 1; i < name.size(); ++i)
            if (isLetter(static_cast<unsigned char>(name[i])))
                return name;
        // "brief." becomes "brief.txt", not "brief..txt".
        if (dot + 1 == name.size())
            return name + extension;
    }
    return name + "." + extension;
}

} // namespace ui
