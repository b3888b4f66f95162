// Points, sizes and rectangles, below controls and canvases alike so that
// drawing code need not see controls to speak of where.
#pragma once

namespace kvc {

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// Right and Bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// Intersection, union and point tests of rectangles; an empty intersection
// is the zero rectangle, and the union ignores an empty side.
TRect IntersectRect(const TRect& a, const TRect& b);
TRect UnionRect(const TRect& a, const TRect& b);
bool IsRectEmpty(const TRect& r);
TRect InflateRect(const TRect& r, int dx, int dy);
TRect OffsetRect(const TRect& r, int dx, int dy);
bool PtInRect(const TRect& r, TPoint p);

} // namespace kvc
