#pragma once

// A rectangle in pixels: left and top inside, right and bottom just past.

struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// The rectangle that holds both; an empty one adds nothing.
CRect Union(const CRect& a, const CRect& b);
// The part the two share, empty (0, 0, 0, 0) when they share none.
CRect Intersection(const CRect& a, const CRect& b);
