/*
 * Turns a button glyph's stored bytes into a TBitmap and draws one of its side-by-side images.
 * DecodeGlyph sniffs the format: a BMP signature at offset 4 or 0 goes to DecodeBitmapFile, a PNG
 * signature goes to the bitmap's own loader, and anything else is rejected. DecodeBitmapFile reads
 * every header field and pixel through TByteReader, whose bounds checks turn a short file into
 * EInvalidGraphic. DrawGlyph picks the image from the state and image count, then copies its
 * non-transparent pixels or hands a shape test to DrawEmbossed.
 */
#include "toolkit/paint/glyph_picture.h"

#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/emboss.h"

#include <algorithm>
#include <array>

namespace kvc {

namespace {

class TByteReader {
public:
    explicit TByteReader(const std::vector<std::uint8_t>& bytes, std::size_t start)
        : bytes_(bytes), start_(start) {}
    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        const std::uint8_t* p = bytes_.data() + start_ + at;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2);
        const std::uint8_t* p = bytes_.data() + start_ + at;
        return std::uint16_t(p[0] | p[1] << 8);
    }
    std::uint8_t U8(std::size_t at) const {
        Need(at, 1);
        return bytes_[start_ + at];
    }
    // The at + count < at test catches an offset so large that the sum wraps around.
    void Need(std::size_t at, std::size_t count) const {
        if (start_ + at + count > bytes_.size() || at + count < at) {
            throw EInvalidGraphic("The glyph's bitmap is truncated");
        }
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t start_;
};

bool IsBitmapFileAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.size() >= at + 2 && bytes[at] == 'B' && bytes[at + 1] == 'M';
}

bool IsPng(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P',  'N',  'G',
                                                            0x0D, 0x0A, 0x1A, 0x0A};
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

std::unique_ptr<TBitmap> DecodeBitmapFile(const std::vector<std::uint8_t>& bytes,
                                          std::size_t start) {
    constexpr std::size_t kFileHeader = 14;
    TByteReader in(bytes, start);
    // Offsets follow the BMP layout. The pixel-data offset sits in the 14-byte file header, and
    // width, height, bit count, compression and used-colour count sit in the info header after it.
    std::uint32_t pixelsAt = in.U32(10);
    std::uint32_t infoSize = in.U32(kFileHeader);
    if (infoSize < 40) {
        throw EInvalidGraphic("The glyph's bitmap has an unsupported header");
    }
    auto width = std::int32_t(in.U32(kFileHeader + 4));
    auto height = std::int32_t(in.U32(kFileHeader + 8));
    int bits = in.U16(kFileHeader + 14);
    std::uint32_t compression = in.U32(kFileHeader + 16);
    std::uint32_t used = in.U32(kFileHeader + 32);
    // A negative height marks rows stored top to bottom, while a positive one means the bottom row
    // comes first.
    bool topDown = height < 0;
    height = topDown ? -height : height;
    constexpr std::int32_t kMaxSide = 4096;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        throw EInvalidGraphic("The glyph's bitmap has a bad size");
    }
    if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        throw EInvalidGraphic("The glyph's bitmap format is not supported");
    }
    std::vector<TColor> palette;
    if (bits <= 8) {
        // A used-colour count of 0 means the full 2^bits palette. Entries follow the info header
        // as 4 bytes each, in blue, green, red order.
        std::uint32_t colors = used != 0 ? used : 1u << bits;
        if (colors > 256) {
            throw EInvalidGraphic("The glyph's bitmap has a bad palette");
        }
        for (std::uint32_t i = 0; i < colors; ++i) {
            std::size_t at = kFileHeader + infoSize + i * 4;
            palette.push_back(RGBColor(in.U8(at + 2), in.U8(at + 1), in.U8(at)));
        }
    }
    // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, rounded up to 12. The whole
    // pixel area is checked once before decoding.
    std::size_t stride = (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
    in.Need(pixelsAt, stride * std::size_t(height));
    auto picture = std::make_unique<TBitmap>(width, height);
    for (int row = 0; row < height; ++row) {
        int y = topDown ? row : height - 1 - row;
        std::size_t line = pixelsAt + stride * std::size_t(row);
        for (int x = 0; x < width; ++x) {
            TColor color;
            if (bits >= 24) {
                std::size_t at = line + std::size_t(x) * std::size_t(bits / 8);
                // 24- and 32-bit pixels store blue, green, red, and a 32-bit pixel's fourth byte
                // is not read.
                color = RGBColor(in.U8(at + 2), in.U8(at + 1), in.U8(at));
            } else {
                std::size_t bit = std::size_t(x) * std::size_t(bits);
                int byte = in.U8(line + bit / 8);
                // Packed pixels fill each byte from its high bits. At 4 bits, x = 0 shifts by 4
                // for the high nibble and x = 1 by 0 for the low one.
                int index = (byte >> (8 - bits - int(bit % 8))) & ((1 << bits) - 1);
                if (std::size_t(index) >= palette.size()) {
                    throw EInvalidGraphic("The glyph's bitmap uses a colour outside its palette");
                }
                color = palette[std::size_t(index)];
            }
            picture->SetPixel(x, y, TBitmap::Opaque(color));
        }
    }
    return picture;
}

} // namespace

std::unique_ptr<TBitmap> DecodeGlyph(const std::vector<std::uint8_t>& bytes) {
    // Offset 4 is tried first, so bytes with "BM" at both places are read as length-prefixed.
    if (IsBitmapFileAt(bytes, 4)) {
        return DecodeBitmapFile(bytes, 4);
    }
    if (IsBitmapFileAt(bytes, 0)) {
        return DecodeBitmapFile(bytes, 0);
    }
    if (IsPng(bytes)) {
        auto picture = std::make_unique<TBitmap>();
        picture->LoadFromPngBytes(bytes);
        return picture;
    }
    throw EInvalidGraphic("The glyph holds no bitmap");
}

int GlyphImageWidth(const TBitmap& picture, TNumGlyphs numGlyphs) {
    // Example: a 64-pixel-wide picture with 4 images gives 16. A count of 0 is treated as 1.
    return picture.GetWidth() / std::clamp(numGlyphs, 1, 4);
}

void DrawGlyph(TCanvas& canvas, const TBitmap& picture, TNumGlyphs numGlyphs, TGlyphState state,
               int x, int y) {
    int count = std::clamp(numGlyphs, 1, 4);
    int width = GlyphImageWidth(picture, count);
    // States map to images 0 to 3 in enum order, capped at the last image present. Example with 2
    // images: up gives 0 and disabled gives 1, while clicked and down fall back to 0 below.
    int image = std::min(int(state), count - 1);
    bool emboss = state == TGlyphState::disabled && count < 2;
    if (state == TGlyphState::down && count < 4) {
        image = 0;
    }
    if (state == TGlyphState::clicked && count < 3) {
        image = 0;
    }
    // Pixels exactly equal to this colour are skipped in both the plain and the embossed path.
    TColor transparent = picture.GetTransparentColor();
    auto colorAt = [&](int px, int py) { return picture.PixelColor(image * width + px, py); };
    if (emboss) {
        DrawEmbossed(canvas, x, y, width, picture.GetHeight(), [&](int px, int py) {
            TColor c = colorAt(px, py);
            return c != transparent && IsEmbossedColor(c);
        });
        return;
    }
    for (int py = 0; py < picture.GetHeight(); ++py) {
        for (int px = 0; px < width; ++px) {
            if (TColor c = colorAt(px, py); c != transparent) {
                canvas.SetPixel(x + px, y + py, c);
            }
        }
    }
}

} // namespace kvc
