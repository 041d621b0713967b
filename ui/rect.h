/*
 * Plain integer geometry values, zero by default and compared member by member.
 */
#pragma once

namespace ui {

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool contains(int x, int y) const
    {
        // Right and bottom edges are exclusive: left 0 with width 10 holds x from 0 to 9, and zero
        // width holds nothing.
        return x >= left && y >= top && x < left + width && y < top + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace ui
