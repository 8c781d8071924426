/*
 * The bounding box and the shared part of two half-open pixel rectangles.
 */
#include "gfx/rect.h"

#include <algorithm>

CRect Union(const CRect& a, const CRect& b)
{
    // An empty rectangle may lie anywhere, so it is skipped rather than allowed to stretch the
    // box.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

CRect Intersection(const CRect& a, const CRect& b)
{
    const CRect rc(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom));
    return rc.IsEmpty() ? CRect() : rc;
}
