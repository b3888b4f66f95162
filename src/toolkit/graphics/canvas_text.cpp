// The text operations of TCanvas. They live in the fonts target with the
// font engine, so that code that only moves pixels never links FreeType.
#include "runtime/utf8.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/font_engine.h"

#include <algorithm>

namespace kvc {

namespace {

// A line of text ready to draw: its characters and which one is underlined
// as the accelerator (-1: none).
struct TTextLine {
    std::u32string chars;
    // Indexes the stripped chars, not the source text, so Draw can compare it directly with its
    // own loop index.
    int accel = -1;
};

// Removes the "&" marks: "&&" is one "&", "&x" underlines x.
TTextLine StripPrefix(const std::u32string& chars, unsigned flags) {
    // Example: "Save &As" gives chars "Save As" with accel 5, and "R&&D" gives "R&D" with no
    // accel. Only the first "&x" is recorded, and later ones still lose their mark. DT_HIDEPREFIX
    // removes the marks without recording any underline.
    TTextLine line;
    if ((flags & DT_NOPREFIX) != 0) {
        line.chars = chars;
        return line;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'&' && i + 1 < chars.size()) {
            ++i;
            if (chars[i] != U'&' && line.accel < 0 && (flags & DT_HIDEPREFIX) == 0) {
                line.accel = int(line.chars.size());
            }
        } else if (chars[i] == U'&') {
            continue;
        }
        line.chars.push_back(chars[i]);
    }
    return line;
}

// The test is a plain threshold, so every code point at or above U+2E80 counts, whatever its
// script.
bool BreaksAnywhere(char32_t ch) {
    return ch >= 0x2E80; // CJK text breaks between any two characters
}

} // namespace

// Draws one line of glyphs with its baseline at y + ascent.
class TTextPainter {
public:
    TTextPainter(TCanvas& canvas, TResolvedFont& font) : canvas_(canvas), font_(font) {}

    // Sums the per-character advances with no kerning between pairs, so the measure matches the
    // pen steps Draw takes.
    int Width(std::u32string_view chars) {
        int width = 0;
        for (char32_t ch : chars) {
            width += font_.Advance(ch);
        }
        return width;
    }

    // The cell is filled only when the brush is not bsClear. TextRect and the edit painter clear
    // the brush so the glyphs land on what is already there.
    void Draw(int x, int y, const TTextLine& line, const TRect* clip) {
        TCanvas& c = canvas_;
        int width = Width(line.chars);
        TRect cell{x, y, x + width, y + font_.Height()};
        if (clip != nullptr) {
            cell = IntersectRect(cell, *clip);
        }
        if (c.Brush.Style != bsClear) {
            c.FillRect(cell);
        }
        TRect device =
            c.DeviceRect(clip != nullptr ? *clip : TRect{x, y, x + width, y + font_.Height()});
        // Pixels are filtered against device, which is the clip or cell rectangle as DeviceRect
        // returns it. Pen and baseline include origin_ so they can be compared with it.
        if (clip == nullptr) {
            // Without a clip rectangle glyphs may reach outside their cell.
            device = c.DeviceRect({x - 4, y - 4, x + width + 8, y + font_.Height() + 4});
        }
        std::uint32_t rgb = std::uint32_t(ColorToRGB(c.Font.GetColor())) & kRgbMask;
        int baseline = y + font_.Ascent() + c.origin_.Y;
        int pen = x + c.origin_.X;
        int accelLeft = 0;
        int accelRight = 0;
        for (std::size_t i = 0; i < line.chars.size(); ++i) {
            const TGlyph& g = font_.Glyph(line.chars[i]);
            if (int(i) == line.accel) {
                accelLeft = pen;
                accelRight = pen + g.advance;
            }
            for (int gy = 0; gy < g.height; ++gy) {
                // Glyph row 0 lands g.top rows above the baseline.
                int dy = baseline - g.top + gy;
                if (dy < device.Top || dy >= device.Bottom) {
                    continue;
                }
                for (int gx = 0; gx < g.width; ++gx) {
                    int dx = pen + g.left + gx;
                    if (dx < device.Left || dx >= device.Right) {
                        continue;
                    }
                    // Coverage is stored row-major, g.width values per row. A value of 0 leaves
                    // the pixel untouched.
                    int a = g.coverage[std::size_t(gy) * std::size_t(g.width) + std::size_t(gx)];
                    if (a != 0) {
                        c.BlendPixel(dx, dy, rgb, a);
                    }
                }
            }
            pen += g.advance;
        }
        // Example: a 14-pixel font gives 1-pixel rules, and 28 pixels give 2. Anything under 28
        // stays at 1.
        int thickness = std::max(1, font_.PixelSize() / 14);
        // Each rule is drawn at full coverage, thickness rows down from top, with every pixel
        // checked against the same device rectangle as the glyphs.
        auto rule = [&](int left, int right, int top) {
            for (int t = 0; t < thickness; ++t) {
                for (int dx = left; dx < right; ++dx) {
                    if (PtInRect(device, {dx, top + t})) {
                        c.BlendPixel(dx, top + t, rgb, 255);
                    }
                }
            }
        };
        // A font underline runs from the starting pen to the final pen and already covers the
        // accelerator. The single-character underline is therefore drawn only when the font has
        // none.
        if (font_.Underline()) {
            rule(x + c.origin_.X, pen, baseline + 1);
        } else if (line.accel >= 0) {
            rule(accelLeft, accelRight, baseline + 1);
        }
        if (font_.StrikeOut()) {
            rule(x + c.origin_.X, pen, baseline - font_.Ascent() / 3);
        }
    }

private:
    TCanvas& canvas_;
    TResolvedFont& font_;
};

// Takes device coordinates, which Draw has already filtered against its device rectangle. Coverage
// 255 or more replaces the pixel outright.
void TCanvas::BlendPixel(int deviceX, int deviceY, std::uint32_t rgb, int coverage) {
    if (coverage >= 255) {
        bitmap_->SetPixel(deviceX, deviceY, rgb);
        return;
    }
    std::uint32_t d = std::uint32_t(bitmap_->PixelColor(deviceX, deviceY));
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int fg = int((rgb >> shift) & 0xFF);
        int bg = int((d >> shift) & 0xFF);
        // Each of the three low bytes is mixed with rounding: foreground 255, background 0 and
        // coverage 128 give (32640 + 127) / 255 = 128. The top byte of the result stays zero.
        int v = (fg * coverage + bg * (255 - coverage) + 127) / 255;
        out |= std::uint32_t(v) << shift;
    }
    bitmap_->SetPixel(deviceX, deviceY, out);
}

int TCanvas::TextWidth(std::string_view text) {
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(std::string_view text) {
    return TextExtent(text).cy;
}

// The font is resolved anew on each call. The height is the font's line height whatever the text,
// even when it is empty, and "&" marks are measured as ordinary characters.
TSize TCanvas::TextExtent(std::string_view text) {
    TResolvedFont& font = FontEngine().Resolve(Font);
    TTextPainter painter(*this, font);
    return {painter.Width(ToUtf32(text)), font.Height()};
}

// Draws unclipped and without prefix handling, so "&" appears literally. The pen position is then
// left at the end of the text.
void TCanvas::TextOut(int x, int y, std::string_view text) {
    TResolvedFont& font = FontEngine().Resolve(Font);
    TTextPainter painter(*this, font);
    TTextLine line{ToUtf32(text), -1};
    painter.Draw(x, y, line, nullptr);
    penPos_ = {x + painter.Width(line.chars), y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    TResolvedFont& font = FontEngine().Resolve(Font);
    TTextPainter painter(*this, font);
    // The whole rectangle is filled once here. The brush is then cleared so Draw does not fill the
    // glyph cell a second time, and the caller's style is put back afterwards.
    if (Brush.Style != bsClear) {
        FillRect(rect);
    }
    TBrushStyle style = Brush.Style;
    Brush.Style = bsClear;
    painter.Draw(x, y, TTextLine{ToUtf32(text), -1}, &rect);
    Brush.Style = style;
}

int TCanvas::DrawText(std::string_view text, TRect& rect, unsigned flags) {
    TResolvedFont& font = FontEngine().Resolve(Font);
    TTextPainter painter(*this, font);
    std::u32string chars = ToUtf32(text);
    // Paragraphs, then lines broken at the rectangle's width.
    std::vector<TTextLine> lines;
    std::vector<std::u32string> paragraphs;
    // In single-line mode CR and LF are removed, which joins the lines. Otherwise each LF starts a
    // new paragraph and CR is dropped. Because a first empty paragraph is always made, "" yields
    // one empty line and "a\n" yields two.
    if ((flags & DT_SINGLELINE) != 0) {
        std::u32string one;
        for (char32_t ch : chars) {
            if (ch != U'\r' && ch != U'\n') {
                one.push_back(ch);
            }
        }
        paragraphs.push_back(std::move(one));
    } else {
        paragraphs.emplace_back();
        for (char32_t ch : chars) {
            if (ch == U'\n') {
                paragraphs.emplace_back();
            } else if (ch != U'\r') {
                paragraphs.back().push_back(ch);
            }
        }
    }
    int maxWidth = rect.Width();
    for (const std::u32string& paragraph : paragraphs) {
        TTextLine whole = StripPrefix(paragraph, flags);
        // Without DT_WORDBREAK, or with DT_SINGLELINE, each paragraph becomes one line however
        // wide it is.
        if ((flags & DT_WORDBREAK) == 0 || (flags & DT_SINGLELINE) != 0) {
            lines.push_back(std::move(whole));
            continue;
        }
        // Greedy breaking: after a space, or on either side of a CJK character.
        std::size_t start = 0;
        // An empty paragraph still yields one empty line, so blank lines keep their height. The
        // break at the loop's end stops it from repeating.
        while (start < whole.chars.size() || (start == 0 && whole.chars.empty())) {
            // Example with 10-pixel characters and maxWidth 50: "aa bb cc" takes a, a, space, b, b
            // up to width 50. The next space would overflow and becomes the break, so the line is
            // "aa bb". The next line starts at "cc" once the space is skipped.
            std::size_t end = start;
            std::size_t lastBreak = std::u32string::npos;
            int width = 0;
            while (end < whole.chars.size()) {
                int advance = font.Advance(whole.chars[end]);
                // The first character of a line is always taken even when it alone is too wide, so
                // each pass moves start forward and the loop ends.
                if (width + advance > maxWidth && end > start) {
                    // A space where the line ends may overhang: the words
                    // before it fit.
                    if (whole.chars[end] == U' ') {
                        lastBreak = end;
                    }
                    break;
                }
                width += advance;
                ++end;
                if (whole.chars[end - 1] == U' ' || BreaksAnywhere(whole.chars[end - 1]) ||
                    (end < whole.chars.size() && BreaksAnywhere(whole.chars[end]))) {
                    // A break point falls after a space and on either side of a character that
                    // BreaksAnywhere accepts.
                    lastBreak = end;
                }
            }
            // With no break point the line is cut mid-word where it overflowed. A line that
            // reached the paragraph's end is kept whole.
            if (end < whole.chars.size() && lastBreak != std::u32string::npos) {
                end = lastBreak;
            }
            TTextLine line;
            line.chars = whole.chars.substr(start, end - start);
            // Trailing spaces are trimmed only on lines that end before the paragraph does, so the
            // last line keeps them.
            while (!line.chars.empty() && line.chars.back() == U' ' && end < whole.chars.size()) {
                line.chars.pop_back();
            }
            // The accelerator moves with its line and is reindexed from the line's start. If it
            // fell on a skipped space, it is lost.
            if (whole.accel >= int(start) && whole.accel < int(end)) {
                line.accel = whole.accel - int(start);
            }
            lines.push_back(std::move(line));
            start = end;
            while (start < whole.chars.size() && whole.chars[start] == U' ' && start != 0) {
                ++start;
            }
            if (whole.chars.empty()) {
                break;
            }
        }
    }
    int lineHeight = font.Height();
    int height = lineHeight * int(lines.size());
    // DT_CALCRECT only measures and draws nothing. Left and Top stay as they are, while Right and
    // Bottom are set from the widest line and the line count.
    if ((flags & DT_CALCRECT) != 0) {
        int width = 0;
        for (const TTextLine& line : lines) {
            width = std::max(width, painter.Width(line.chars));
        }
        rect.Right = rect.Left + width;
        rect.Bottom = rect.Top + height;
        return height;
    }
    int y = rect.Top;
    // Vertical placement applies only to single-line text, and wrapped text always starts at the
    // top. Example: a 20-pixel rect with a 14-pixel line gives y = Top + 3.
    if ((flags & DT_SINGLELINE) != 0) {
        if ((flags & DT_VCENTER) != 0) {
            y = rect.Top + (rect.Height() - lineHeight) / 2;
        } else if ((flags & DT_BOTTOM) != 0) {
            y = rect.Bottom - lineHeight;
        }
    }
    // DT_NOCLIP passes no clip, which makes Draw widen its device rectangle around each line
    // instead.
    const TRect* clip = (flags & DT_NOCLIP) != 0 ? nullptr : &rect;
    for (const TTextLine& line : lines) {
        int width = painter.Width(line.chars);
        int x = rect.Left;
        if ((flags & DT_CENTER) != 0) {
            // A line wider than the rectangle gets a negative offset and overhangs both sides,
            // then is clipped unless DT_NOCLIP is set.
            x = rect.Left + (rect.Width() - width) / 2;
        } else if ((flags & DT_RIGHT) != 0) {
            x = rect.Right - width;
        }
        painter.Draw(x, y, line, clip);
        y += lineHeight;
    }
    return height;
}

} // namespace kvc
