#pragma once

#include "ui/rect.h"

#include <functional>

namespace ui {

// The pixels one line of text inks, from the top-left corner it is drawn at;
// inclusive, and empty for a text that inks nothing. A back end measures it
// with the font it draws in.
struct TextInk {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    int width() const { return empty() ? 0 : right - left + 1; }
    int height() const { return empty() ? 0 : bottom - top + 1; }
};

// How a caption is drawn in its box: its font's pixel height and where its
// top-left corner goes, relative to the box's.
struct CaptionFit {
    int height = 0;
    Point offset;
};

// The shift along one axis that brings the ink [low, high] inside [0, size),
// as far as the ink fits: a caption's ink that would stand over an edge is
// moved back inside, and one wider than its box keeps its start.
int shiftInside(int low, int high, int size);

// A caption in a box of the given pixel size: at the zoom's pixel height
// where its ink fits the box's width, else at the next smaller whole pixel
// height that fits (down to `smallest`), never clipped; then shifted by
// shiftInside. measure gives the ink at a pixel height.
CaptionFit fitCaption(
    int height, Size box, const std::function<TextInk(int height)>& measure, int smallest = 6);

} // namespace ui
