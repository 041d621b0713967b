/*
 * Packs a colour into one 32-bit value, either plain RGB or a symbolic desktop colour marked by
 * the top bit. Ask isSystem() before choosing accessors, since a symbolic colour keeps its
 * enumerator in the byte that red() reads. Equality compares the packed values, so a symbolic
 * colour never equals a plain one.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace ui {

// Colours the desktop decides. They stay symbolic in the model and are
// turned into RGB only when a back end paints them.
enum class SystemColor : std::uint8_t { Highlight, WindowFrame, BtnFace, WindowText };
// Must match the number of enumerators in SystemColor: Application sizes its array of pinned
// colours by it and indexes that with the enumerator.
inline constexpr std::size_t kSystemColorCount = 4;

class Color {
public:
    constexpr Color() = default;

    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // Red sits in the lowest byte: rgb(128, 0, 0) gives 0x00000080 and rgb(0, 0, 255) gives
        // 0x00FF0000. The top byte stays clear.
        return Color(std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16);
    }
    static constexpr Color system(SystemColor c) { return Color(kSystemBit | std::uint32_t(c)); }

    constexpr bool isSystem() const { return (value_ & kSystemBit) != 0; }
    constexpr SystemColor systemColor() const { return SystemColor(value_ & 0xFF); }
    constexpr std::uint8_t red() const { return std::uint8_t(value_); }
    constexpr std::uint8_t green() const { return std::uint8_t(value_ >> 8); }
    constexpr std::uint8_t blue() const { return std::uint8_t(value_ >> 16); }
    constexpr std::uint32_t value() const { return value_; }

    friend constexpr bool operator==(Color, Color) = default;

private:
    static constexpr std::uint32_t kSystemBit = 0x80000000u;
    explicit constexpr Color(std::uint32_t v)
        : value_(v)
    {
    }
    // A default-made colour equals clBlack.
    std::uint32_t value_ = 0;
};

inline constexpr Color clBlack = Color::rgb(0, 0, 0);
inline constexpr Color clMaroon = Color::rgb(128, 0, 0);
inline constexpr Color clGreen = Color::rgb(0, 128, 0);
inline constexpr Color clOlive = Color::rgb(128, 128, 0);
inline constexpr Color clNavy = Color::rgb(0, 0, 128);
inline constexpr Color clPurple = Color::rgb(128, 0, 128);
inline constexpr Color clGray = Color::rgb(128, 128, 128);
inline constexpr Color clRed = Color::rgb(255, 0, 0);
inline constexpr Color clLime = Color::rgb(0, 255, 0);
inline constexpr Color clYellow = Color::rgb(255, 255, 0);
inline constexpr Color clBlue = Color::rgb(0, 0, 255);
inline constexpr Color clFuchsia = Color::rgb(255, 0, 255);
inline constexpr Color clAqua = Color::rgb(0, 255, 255);
inline constexpr Color clWhite = Color::rgb(255, 255, 255);

// Holds 0x80000000, because Highlight is enumerator 0; only the top bit tells it from clBlack.
inline constexpr Color clHighlight = Color::system(SystemColor::Highlight);
inline constexpr Color clWindowFrame = Color::system(SystemColor::WindowFrame);
inline constexpr Color clBtnFace = Color::system(SystemColor::BtnFace);
inline constexpr Color clWindowText = Color::system(SystemColor::WindowText);

} // namespace ui
