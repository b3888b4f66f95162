// The pictures of the scheme panel: a scheme (0), save (1), open (2),
// delete (3) and the view styles (4). Each is drawn on a 12 x 12 grid and
// stretched to the list's size, so the tool bar's 18 x 18 and the list's
// 24 x 24 pictures are the same drawings.
#include "framework/condition_form.h"
#include "toolkit/colors.h"
#include "toolkit/controls/image_list.h"

#include <array>
#include <string_view>

namespace kvc::framework {

namespace {

constexpr int kGrid = 12;
constexpr TColor kTransparent = clFuchsia;

using Drawing = std::array<std::string_view, kGrid>;

// '.' transparent, k black, w white, b navy, y yellow, r red, g silver.
constexpr std::array<Drawing, 5> kDrawings = {{
    {"..kkkkkkk...", "..kwwwwwkk..", "..kwbbbwwkk.", "..kwwwwwwwk.", "..kwbbbbbwk.", "..kwwwwwwwk.",
     "..kwbbbbbwk.", "..kwwwwwwwk.", "..kwbbbbbwk.", "..kwwwwwwwk.", "..kkkkkkkkk.",
     "............"},
    {"kkkkkkkkkkkk", "kbwwwwwwwwbk", "kbwwwwwwwwbk", "kbwwwwwwwwbk", "kbbbbbbbbbbk", "kbbgggggbbbk",
     "kbbgkkggbbbk", "kbbgkkggbbbk", "kbbgggggbbbk", "kkkkkkkkkkkk", "............",
     "............"},
    {"............", ".kkkk.......", "kyyyyk......", "kyyyykkkkkk.", "kyyyyyyyyyk.", "kykkkkkkkkkk",
     "kykyyyyyyyyk", "kkyyyyyyyyk.", "kkyyyyyyyyk.", "kkkkkkkkkk..", "............",
     "............"},
    {"rr........rr", "rrr......rrr", ".rrr....rrr.", "..rrr..rrr..", "...rrrrrr...", "....rrrr....",
     "....rrrr....", "...rrrrrr...", "..rrr..rrr..", ".rrr....rrr.", "rrr......rrr",
     "rr........rr"},
    {"............", ".kkkk..kkkk.", ".kbbk..kbbk.", ".kbbk..kbbk.", ".kkkk..kkkk.", "............",
     "............", ".kkkk..kkkk.", ".kbbk..kbbk.", ".kbbk..kbbk.", ".kkkk..kkkk.",
     "............"},
}};

TColor ColorOf(char c) {
    switch (c) {
    case 'k':
        return clBlack;
    case 'w':
        return clWhite;
    case 'b':
        return clNavy;
    case 'y':
        return clYellow;
    case 'r':
        return clRed;
    case 'g':
        return clSilver;
    default:
        return kTransparent;
    }
}

void DrawInto(TImageList& list) {
    const int width = list.GetWidth();
    const int height = list.GetHeight();
    for (const Drawing& drawing : kDrawings) {
        TCustomImageList::TImagePixels pixels(std::size_t(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[std::size_t(y * width + x)] = ColorOf(
                    drawing[std::size_t(y * kGrid / height)][std::size_t(x * kGrid / width)]);
            }
        }
        list.AddMasked(std::move(pixels), kTransparent);
    }
}

} // namespace

void TfrmBaseGene::DrawSchemePictures() {
    for (TImageList* list : {ImageList1, ImageList2}) {
        if (list != nullptr && list->Count() == 0) {
            DrawInto(*list);
        }
    }
}

} // namespace kvc::framework
