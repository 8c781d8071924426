/*
 * A pixel position, compared by value on both coordinates.
 */
#pragma once

// A point in pixels.

struct CPoint
{
    int x = 0;
    int y = 0;
    CPoint() = default;
    CPoint(int nX, int nY) : x(nX), y(nY) {}
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};
