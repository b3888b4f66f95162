/*
 * Rectangle arithmetic on half-open rectangles, where Right and Bottom lie outside, so any
 * rectangle with Right at or left of Left has no area. Intersection and union treat such
 * rectangles as nothing.
 */
#include "toolkit/geometry.h"

#include <algorithm>

namespace kvc {

TRect IntersectRect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    // Disjoint inputs such as {0, 0, 5, 5} and {7, 0, 9, 5} give Left 7 and Right 5, which
    // collapses to the zero rectangle.
    return IsRectEmpty(r) ? TRect{} : r;
}

TRect UnionRect(const TRect& a, const TRect& b) {
    if (IsRectEmpty(a)) {
        return b;
    }
    if (IsRectEmpty(b)) {
        return a;
    }
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

bool IsRectEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

TRect InflateRect(const TRect& r, int dx, int dy) {
    return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

TRect OffsetRect(const TRect& r, int dx, int dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

bool PtInRect(const TRect& r, TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

} // namespace kvc
