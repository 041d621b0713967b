#pragma once

namespace board {

inline constexpr int kSide = 45;
inline constexpr int kCellCount = kSide * kSide; // 2025

constexpr int rowOf(int k)
{
    return k / kSide;
}
constexpr int columnOf(int k)
{
    return k % kSide;
}

// Place of a cell or label inside the board's group box.
inline constexpr int kCellSize = 15;
inline constexpr int kOrigin = 30;
constexpr int cellLeft(int k)
{
    return kOrigin + kCellSize * columnOf(k);
}
constexpr int cellTop(int k)
{
    return kOrigin + kCellSize * rowOf(k);
}

} // namespace board
