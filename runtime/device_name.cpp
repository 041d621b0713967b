#include "runtime/device_name.h"

#include "runtime/error.h"

#include <array>

namespace runtime {
namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// "1" to "9", and the superscripts that Windows takes for 1, 2 and 3.
bool portNumber(std::string_view digits)
{
    if (digits.size() == 1)
        return digits[0] >= '1' && digits[0] <= '9';
    return digits == "\xC2\xB9" || digits == "\xC2\xB2" || digits == "\xC2\xB3";
}

} // namespace

std::string windowsDeviceName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // A drive's name ("C:con") puts the device on that drive's folder.
    if (slash == std::string_view::npos && name.size() >= 2 && name[1] == ':')
        name.remove_prefix(2);
    // The stem ends at the first dot or colon; blanks before it do not count.
    std::string_view stem = name.substr(0, name.find_first_of(".:"));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    if (stem.size() < 3)
        return {};
    std::string head;
    for (char c : stem.substr(0, 3))
        head += upper(c);
    const std::string_view rest = stem.substr(3);
    static constexpr std::array<std::string_view, 4> kPlain { "CON", "PRN", "AUX", "NUL" };
    for (std::string_view device : kPlain)
        if (rest.empty() && head == device)
            return head;
    if ((head == "COM" || head == "LPT") && portNumber(rest))
        return head + std::string(rest);
    return {};
}

void refuseDeviceName(const std::string& path, const std::string& device)
{
    throw FileError("Datei " + path + " kann nicht verwendet werden: " + device
        + " ist unter Windows der Name eines Geräts, nicht einer Datei, auch mit einer Endung."
          " Bitte einen anderen Namen wählen");
}

} // namespace runtime
