/*
 * Draws on a TBitmap through a canvas that keeps an origin, an optional clip rectangle stored in
 * device coordinates, and a pen position. Drawing calls map canvas rectangles through DeviceRect,
 * which adds the origin and cuts the result to the bitmap and the clip. The pixels are then
 * written with FillSpan or the bitmap's SetPixel, in device coordinates already inside bounds.
 * Lines go through LineTo and PutPenPixel, which apply the pen mode, and copies go through
 * ApplyRop3 with the brush colour as the pattern.
 */
#include "toolkit/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvc {

namespace {

// Drops the top byte, so pixels drawn from a colour are opaque.
std::uint32_t Rgb(TColor color) {
    return std::uint32_t(ColorToRGB(color)) & kRgbMask;
}

// The pen modes as raster operations of two operands (pen P, destination D).
std::uint32_t ApplyPenMode(TPenMode mode, std::uint32_t p, std::uint32_t d) {
    // Inputs are 24-bit, so only results built with ~ need masking; otherwise the top byte would
    // come out set, e.g. pmNot on 0x0000FF must give 0xFFFF00.
    switch (mode) {
    case pmBlack:
        return 0;
    case pmWhite:
        return kRgbMask;
    case pmNop:
        return d;
    case pmNot:
        return ~d & kRgbMask;
    case pmCopy:
        return p;
    case pmNotCopy:
        return ~p & kRgbMask;
    case pmMergePenNot:
        return (p | ~d) & kRgbMask;
    case pmMaskPenNot:
        return p & ~d & kRgbMask;
    case pmMergeNotPen:
        return (~p | d) & kRgbMask;
    case pmMaskNotPen:
        return ~p & d & kRgbMask;
    case pmMerge:
        return p | d;
    case pmNotMerge:
        return ~(p | d) & kRgbMask;
    case pmMask:
        return p & d;
    case pmNotMask:
        return ~(p & d) & kRgbMask;
    case pmXor:
        return p ^ d;
    case pmNotXor:
        return ~(p ^ d) & kRgbMask;
    }
    return p;
}

} // namespace

// The table's entry index is pattern bit times 4 plus source bit times 2 plus destination bit. The
// loop ORs, for each set entry, the AND of the operands or their complements, across all 24 bits
// at once. E.g. table 0xCC sets entries 2, 3, 6 and 7, all with source bit 1, so the result is the
// source, which the switch returns directly.
std::uint32_t ApplyRop3(TCopyMode rop, std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t dest) {
    unsigned table = (rop >> 16) & 0xFF;
    // Common cases first; the general case combines the eight minterms.
    switch (table) {
    case 0xCC:
        return source & kRgbMask;
    case 0xF0:
        return pattern & kRgbMask;
    default:
        break;
    }
    std::uint32_t result = 0;
    for (unsigned index = 0; index < 8; ++index) {
        if ((table >> index & 1) == 0) {
            continue;
        }
        std::uint32_t p = (index & 4) != 0 ? pattern : ~pattern;
        std::uint32_t s = (index & 2) != 0 ? source : ~source;
        std::uint32_t d = (index & 1) != 0 ? dest : ~dest;
        result |= p & s & d;
    }
    return result & kRgbMask;
}

TCanvas::TCanvas(TBitmap& bitmap) : bitmap_(&bitmap) {
    Font.SetColor(clBlack);
}

TRect TCanvas::ClipRect() const {
    // The clip is held in device coordinates, so it is cut to the bitmap and shifted back by the
    // origin. E.g. no clip, a 100x50 bitmap and origin (10, 5) give {-10, -5, 90, 45}.
    TRect device = clipped_ ? clip_ : TRect{0, 0, bitmap_->GetWidth(), bitmap_->GetHeight()};
    device = IntersectRect(device, {0, 0, bitmap_->GetWidth(), bitmap_->GetHeight()});
    return OffsetRect(device, -origin_.X, -origin_.Y);
}

void TCanvas::IntersectClipRect(const TRect& rect) {
    // The rectangle is converted with the current origin, so a later SetOrigin does not move the
    // clip; the first call sets the clip rather than intersecting.
    TRect device = OffsetRect(rect, origin_.X, origin_.Y);
    clip_ = clipped_ ? IntersectRect(clip_, device) : device;
    clipped_ = true;
}

void TCanvas::SetClipRect(const TRect& rect) {
    clip_ = OffsetRect(rect, origin_.X, origin_.Y);
    clipped_ = true;
}

void TCanvas::ResetClip() {
    clipped_ = false;
}

TRect TCanvas::DeviceRect(const TRect& rect) const {
    // E.g. origin (10, 5), no clip and a 100x50 bitmap turn {80, 0, 120, 10} into {90, 5, 100,
    // 15}; an empty result is the zero rectangle.
    TRect device = OffsetRect(rect, origin_.X, origin_.Y);
    TRect bounds{0, 0, bitmap_->GetWidth(), bitmap_->GetHeight()};
    if (clipped_) {
        bounds = IntersectRect(bounds, clip_);
    }
    return IntersectRect(device, bounds);
}

TColor TCanvas::GetPixel(int x, int y) const {
    TRect r = DeviceRect({x, y, x + 1, y + 1});
    if (IsRectEmpty(r)) {
        // A point outside the bitmap or the clip answers TColor(-1) rather than a colour.
        return TColor(-1);
    }
    return bitmap_->PixelColor(r.Left, r.Top);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    TRect r = DeviceRect({x, y, x + 1, y + 1});
    if (!IsRectEmpty(r)) {
        bitmap_->SetPixel(r.Left, r.Top, Rgb(color));
    }
}

void TCanvas::FillSpan(int y, int x0, int x1, std::uint32_t rgb) {
    // No clipping here: callers pass a row and columns already cut by DeviceRect.
    bitmap_->FillSpan(y, x0, x1, rgb);
}

void TCanvas::FillRect(const TRect& rect) {
    // Every style other than bsClear fills solid in Brush.Color.
    if (Brush.Style == bsClear) {
        return;
    }
    TRect r = DeviceRect(rect);
    std::uint32_t rgb = Rgb(Brush.Color);
    for (int y = r.Top; y < r.Bottom; ++y) {
        FillSpan(y, r.Left, r.Right, rgb);
    }
}

void TCanvas::FrameRect(const TRect& rect) {
    if (IsRectEmpty(rect)) {
        return;
    }
    // Forced to solid so that a clear brush still draws the frame; the style is restored
    // afterwards.
    TBrushStyle style = Brush.Style;
    Brush.Style = bsSolid;
    FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 1});
    FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom});
    FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
    Brush.Style = style;
}

void TCanvas::Rectangle(const TRect& rect) {
    // The fill is inset one pixel for the outline to cover; with a clear pen the outer ring stays
    // unpainted.
    FillRect(InflateRect(rect, -1, -1));
    if (Pen.Style == psClear) {
        return;
    }
    // Right - 1 and Bottom - 1 because those edges are exclusive; the first segment drew the start
    // pixel that the last segment leaves out.
    Polyline({{rect.Left, rect.Top},
              {rect.Right - 1, rect.Top},
              {rect.Right - 1, rect.Bottom - 1},
              {rect.Left, rect.Bottom - 1},
              {rect.Left, rect.Top}});
}

void TCanvas::PutPenPixel(int x, int y) {
    // A square of side Width, at least 1: width 3 covers x - 1 to x + 1, width 4 covers x - 1 to x
    // + 2.
    int half = (std::max(Pen.Width, 1) - 1) / 2;
    int extent = std::max(Pen.Width, 1);
    TRect r = DeviceRect({x - half, y - half, x - half + extent, y - half + extent});
    std::uint32_t pen = Rgb(Pen.Color);
    for (int py = r.Top; py < r.Bottom; ++py) {
        for (int px = r.Left; px < r.Right; ++px) {
            std::uint32_t d = std::uint32_t(bitmap_->PixelColor(px, py));
            bitmap_->SetPixel(px, py, ApplyPenMode(Pen.Mode, pen, d));
        }
    }
}

void TCanvas::LineTo(int x, int y) {
    if (Pen.Style != psClear) {
        // Bresenham; dotted pens draw every other pixel, dashed ones 6 on, 2 off.
        int x0 = penPos_.X;
        int y0 = penPos_.Y;
        int dx = std::abs(x - x0);
        int dy = -std::abs(y - y0);
        int sx = x0 < x ? 1 : -1;
        int sy = y0 < y ? 1 : -1;
        int err = dx + dy;
        int step = 0;
        // The loop stops on reaching (x, y) before drawing it, so a zero-length line draws
        // nothing.
        while (x0 != x || y0 != y) {
            bool on = true;
            switch (Pen.Style) {
            case psDot:
                on = step % 2 == 0;
                break;
            case psDash:
                on = step % 8 < 6;
                break;
            case psDashDot:
                // Steps along the line repeat every 12: six on, two off, one on, three off.
                on = step % 12 < 6 || step % 12 == 8;
                break;
            case psDashDotDot:
                // Steps repeat every 14: six on, two off, one on, two off, one on, two off.
                on = step % 14 < 6 || step % 14 == 8 || step % 14 == 11;
                break;
            default:
                break;
            }
            if (on) {
                PutPenPixel(x0, y0);
            }
            ++step;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // The pen position moves even when the pen is clear.
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) {
        return;
    }
    MoveTo(points.front().X, points.front().Y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        LineTo(points[i].X, points[i].Y);
    }
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.size() < 2) {
        return;
    }
    if (Brush.Style != bsClear) {
        // Even-odd scan conversion through pixel centres.
        int top = points.front().Y;
        int bottom = top;
        for (const TPoint& p : points) {
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        std::uint32_t rgb = Rgb(Brush.Color);
        for (int y = top; y <= bottom; ++y) {
            std::vector<int> xs;
            // Sampling at the row's centre never meets an integer vertex, so each edge counts once
            // per row and horizontal edges not at all.
            double cy = y + 0.5;
            for (std::size_t i = 0; i < points.size(); ++i) {
                TPoint a = points[i];
                TPoint b = points[(i + 1) % points.size()];
                if ((a.Y <= cy) != (b.Y <= cy)) {
                    double t = (cy - a.Y) / double(b.Y - a.Y);
                    xs.push_back(int(a.X + t * (b.X - a.X) + 0.5));
                }
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair into spans, each including its left end and excluding its
            // right end. E.g. the square (0,0), (10,0), (10,10), (0,10) fills columns 0 to 9 on
            // row 0 and nothing on row 10.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                TRect r = DeviceRect({xs[i], y, xs[i + 1], y + 1});
                if (!IsRectEmpty(r)) {
                    FillSpan(r.Top, r.Left, r.Right, rgb);
                }
            }
        }
    }
    std::vector<TPoint> closed = points;
    closed.push_back(points.front());
    Polyline(closed);
}

void TCanvas::Ellipse(const TRect& rect) {
    int w = rect.Width();
    int h = rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    double rx = w / 2.0;
    double ry = h / 2.0;
    double cx = rect.Left + rx;
    double cy = rect.Top + ry;
    std::uint32_t fill = Rgb(Brush.Color);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        // Each row is filled between the rounded ends of its chord at the row centre. E.g. {0, 0,
        // 10, 4}: row 0 has dy -0.75, half width about 3.31, and fills columns 2 to 7.
        double dy = (y + 0.5 - cy) / ry;
        double span = 1.0 - dy * dy;
        if (span < 0) {
            continue;
        }
        double half = rx * std::sqrt(span);
        int x0 = int(std::lround(cx - half));
        int x1 = int(std::lround(cx + half));
        if (Brush.Style != bsClear) {
            TRect r = DeviceRect({x0, y, x1, y + 1});
            if (!IsRectEmpty(r)) {
                FillSpan(r.Top, r.Left, r.Right, fill);
            }
        }
        // Row ends leave gaps where the curve is flat near top and bottom; the column pass below
        // fills them.
        if (Pen.Style != psClear && x1 > x0) {
            PutPenPixel(x0, y);
            PutPenPixel(x1 - 1, y);
        }
    }
    if (Pen.Style != psClear) {
        for (int x = rect.Left; x < rect.Right; ++x) {
            double dx = (x + 0.5 - cx) / rx;
            double span = 1.0 - dx * dx;
            if (span < 0) {
                continue;
            }
            double half = ry * std::sqrt(span);
            int y0 = int(std::lround(cy - half));
            int y1 = int(std::lround(cy + half));
            if (y1 > y0) {
                PutPenPixel(x, y0);
                PutPenPixel(x, y1 - 1);
            }
        }
    }
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    // Every other pixel along the frame, counted from the top-left corner,
    // inverted: what Windows draws with its focus brush in XOR.
    auto invert = [this](int x, int y) {
        TRect r = DeviceRect({x, y, x + 1, y + 1});
        if (!IsRectEmpty(r)) {
            std::uint32_t d = std::uint32_t(bitmap_->PixelColor(r.Left, r.Top));
            bitmap_->SetPixel(r.Left, r.Top, ~d & kRgbMask);
        }
    };
    if (IsRectEmpty(rect)) {
        return;
    }
    // A frame pixel is inverted when its x plus y distance from the top-left corner is even, so
    // the dots continue round the corners.
    for (int x = rect.Left; x < rect.Right; ++x) {
        if ((x - rect.Left) % 2 == 0) {
            invert(x, rect.Top);
        }
        // A one-row rectangle skips its bottom row, since inverting a pixel twice would restore
        // it.
        if (rect.Bottom - 1 > rect.Top && (x - rect.Left + rect.Bottom - 1 - rect.Top) % 2 == 0) {
            invert(x, rect.Bottom - 1);
        }
    }
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        if ((y - rect.Top) % 2 == 0) {
            invert(rect.Left, y);
        }
        if (rect.Right - 1 > rect.Left && (y - rect.Top + rect.Right - 1 - rect.Left) % 2 == 0) {
            invert(rect.Right - 1, y);
        }
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
    TRect src{0, 0, picture.GetWidth(), picture.GetHeight()};
    TRect dest = OffsetRect(src, x, y);
    // Canvas() is non-const because it may create the picture's canvas, hence the const_cast;
    // CopyMode is restored afterwards.
    if (!picture.GetTransparent()) {
        TCopyMode mode = CopyMode;
        CopyMode = cmSrcCopy;
        CopyRect(dest, const_cast<TBitmap&>(picture).Canvas(), src);
        CopyMode = mode;
        return;
    }
    std::uint32_t key = Rgb(picture.GetTransparentColor());
    TRect r = DeviceRect(dest);
    for (int dy = r.Top; dy < r.Bottom; ++dy) {
        for (int dx = r.Left; dx < r.Right; ++dx) {
            // Device coordinates map back to picture coordinates by removing this canvas's origin
            // and the drawing position.
            std::uint32_t p = picture.Pixel(dx - origin_.X - x, dy - origin_.Y - y);
            if ((p & kRgbMask) != key) {
                bitmap_->SetPixel(dx, dy, p & kRgbMask);
            }
        }
    }
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& picture) {
    // Transparency is ignored here; the copy always uses source copy.
    TCopyMode mode = CopyMode;
    CopyMode = cmSrcCopy;
    CopyRect(rect, const_cast<TBitmap&>(picture).Canvas(),
             {0, 0, picture.GetWidth(), picture.GetHeight()});
    CopyMode = mode;
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    // The early return also keeps the scaling divisions below from dividing by zero.
    if (IsRectEmpty(dest) || IsRectEmpty(sourceRect)) {
        return;
    }
    const TBitmap& src = *source.bitmap_;
    TRect device = DeviceRect(dest);
    TRect srcDevice = OffsetRect(sourceRect, source.origin_.X, source.origin_.Y);
    std::uint32_t pattern = Rgb(Brush.Color);
    unsigned table = (CopyMode >> 16) & 0xFF;
    // Entries 2, 3, 6 and 7 differ from 0, 1, 4 and 5 only in the source bit, so the source
    // matters when any pair differs. E.g. cmPatCopy's 0xF0 gives (0x3C ^ 0xF0) & 0x33 = 0.
    bool usesSource = (((table >> 2) ^ table) & 0x33) != 0;
    for (int y = device.Top; y < device.Bottom; ++y) {
        // Nearest-pixel scaling in 64-bit arithmetic: a 20-wide destination over a 10-wide source
        // maps destination column 7 to source column 3.
        int sy =
            srcDevice.Top +
            int((std::int64_t(y - origin_.Y - dest.Top) * sourceRect.Height()) / dest.Height());
        for (int x = device.Left; x < device.Right; ++x) {
            int sx =
                srcDevice.Left +
                int((std::int64_t(x - origin_.X - dest.Left) * sourceRect.Width()) / dest.Width());
            std::uint32_t s = 0;
            if (usesSource) {
                // Destination pixels whose source lies outside the source bitmap keep their value.
                if (sx < 0 || sy < 0 || sx >= src.GetWidth() || sy >= src.GetHeight()) {
                    continue;
                }
                s = std::uint32_t(src.PixelColor(sx, sy));
            }
            std::uint32_t d = std::uint32_t(bitmap_->PixelColor(x, y));
            bitmap_->SetPixel(x, y, ApplyRop3(CopyMode, pattern, s, d));
        }
    }
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& picture, const TRect& sourceRect,
                        TColor transparentColor) {
    if (IsRectEmpty(dest) || IsRectEmpty(sourceRect)) {
        return;
    }
    std::uint32_t key = Rgb(transparentColor);
    std::uint32_t brush = Rgb(Brush.Color);
    TRect device = DeviceRect(dest);
    for (int y = device.Top; y < device.Bottom; ++y) {
        // Same mapping as CopyRect, but in int arithmetic and in picture coordinates with no
        // canvas origin.
        int sy = sourceRect.Top + (y - origin_.Y - dest.Top) * sourceRect.Height() / dest.Height();
        for (int x = device.Left; x < device.Right; ++x) {
            int sx =
                sourceRect.Left + (x - origin_.X - dest.Left) * sourceRect.Width() / dest.Width();
            if (sx < 0 || sy < 0 || sx >= picture.GetWidth() || sy >= picture.GetHeight()) {
                continue;
            }
            std::uint32_t p = std::uint32_t(picture.PixelColor(sx, sy));
            bitmap_->SetPixel(x, y, p == key ? brush : p);
        }
    }
}

} // namespace kvc
