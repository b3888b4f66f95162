/*
 * Decides which colours count as dark and paints a shape embossed. A colour is dark when its
 * channel sum is under 3 × 0xC0, so light grey at 0xC0 per channel sits exactly on the limit and
 * drops out. The shape is painted in highlight at +1, +1, then in shadow in place, which
 * overwrites the overlap.
 */
#include "toolkit/graphics/emboss.h"

#include "toolkit/graphics/canvas.h"

#include <utility>

namespace kvc {

bool IsEmbossedColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb) < 3 * 0xC0;
}

void DrawEmbossed(TCanvas& canvas, int x, int y, int width, int height,
                  const std::function<bool(int px, int py)>& inShape) {
    for (const auto& [offset, color] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}}) {
        for (int py = 0; py < height; ++py) {
            for (int px = 0; px < width; ++px) {
                if (inShape(px, py)) {
                    canvas.SetPixel(x + px + offset, y + py + offset, color);
                }
            }
        }
    }
}

} // namespace kvc
