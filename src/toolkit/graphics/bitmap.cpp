/*
 * Keeps an image as a row-major vector of width times height 32-bit pixels, and converts it to and
 * from PNG through libpng's simplified memory interface. The pixel format and the alpha flag
 * decide, through Normalise, what SetPixel, FillSpan and SetPixelFormat keep of each value.
 * Loading from a file reads all the bytes and hands them to LoadFromPngBytes. Saving encodes first
 * and only then opens the file. The canvas is made on demand and stays bound to this bitmap;
 * Assign copies the picture and its settings but not the canvas.
 */
#include "toolkit/graphics/bitmap.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/canvas.h"

#include <algorithm>
#include <png.h>

namespace kvc {

// Width and Height set by name reach SetSize through SetWidth and SetHeight, so they keep the
// overlapping pixels.
KVC_REGISTER_CLASS(TBitmap) {
    c.Property("Width", &TBitmap::GetWidth, &TBitmap::SetWidth);
    c.Property("Height", &TBitmap::GetHeight, &TBitmap::SetHeight);
    c.Property("Transparent", &TBitmap::GetTransparent, &TBitmap::SetTransparent);
}

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    // Negative sizes clamp to zero, giving an empty bitmap; an unchanged size returns before
    // reallocating, so the pixels stay as they are.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) {
        return;
    }
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), kWhite);
    // ScanLine still uses the old width_ here, so width_ and height_ must change only after the
    // copy. E.g. 4x3 grown to 6x2 copies 4 pixels of rows 0 and 1, and columns 4 and 5 stay white.
    for (int y = 0; y < std::min(height, height_); ++y) {
        std::copy_n(ScanLine(y), std::min(width, width_),
                    pixels.begin() + std::ptrdiff_t(y) * width);
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

std::uint32_t TBitmap::Normalise(std::uint32_t value) const {
    switch (pixelFormat_) {
    case pf1bit:
        // Any nonzero colour becomes white and the alpha byte is dropped, e.g. 0x010000 turns
        // white.
        return (value & kRgbMask) == 0 ? 0 : kWhite;
    case pf24bit:
        return value & kRgbMask;
    default:
        // Other formats keep the top byte only while the bitmap holds transparency from a PNG.
        return hasAlpha_ ? value : value & kRgbMask;
    }
}

void TBitmap::SetPixel(int x, int y, std::uint32_t value) {
    pixels_[Index(x, y)] = Normalise(value);
}

void TBitmap::FillSpan(int y, int x0, int x1, std::uint32_t value) {
    if (x1 > x0) {
        std::fill_n(ScanLine(y) + x0, x1 - x0, Normalise(value));
    }
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    pixelFormat_ = format;
    // Only these two formats clear hasAlpha_, and the loop rewrites every pixel, so choosing
    // another format afterwards does not bring dropped alpha bytes back.
    if (format == pf1bit || format == pf24bit) {
        hasAlpha_ = false;
    }
    for (auto& p : pixels_) {
        p = Normalise(p);
    }
}

TColor TBitmap::GetTransparentColor() const {
    // tmFixed with clDefault falls through to the automatic choice of the bottom-left pixel, row
    // height_ - 1, column 0.
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault) {
        return ColorToRGB(transparentColor_);
    }
    if (Empty()) {
        return clWhite;
    }
    return PixelColor(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    transparentMode_ = color == clDefault ? tmAuto : tmFixed;
}

TCanvas& TBitmap::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>(*this);
    }
    return *canvas_;
}

void TBitmap::Assign(const TPersistent& source) {
    const auto* other = As<TBitmap>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this) {
        return;
    }
    // canvas_ is not copied; an existing canvas keeps drawing on this bitmap's new pixels.
    width_ = other->width_;
    height_ = other->height_;
    pixels_ = other->pixels_;
    pixelFormat_ = other->pixelFormat_;
    transparentMode_ = other->transparentMode_;
    transparentColor_ = other->transparentColor_;
    transparent_ = other->transparent_;
    hasAlpha_ = other->hasAlpha_;
}

namespace {

// libpng's simplified interface keeps its error state in the image record,
// so no longjmp crosses our frames.
struct TPngImage {
    png_image image{};
    // The record must carry the version before any png_image call; the destructor frees what a
    // read allocated, also on the throw paths.
    TPngImage() { image.version = PNG_IMAGE_VERSION; }
    ~TPngImage() { png_image_free(&image); }
    TPngImage(const TPngImage&) = delete;
    TPngImage& operator=(const TPngImage&) = delete;
};

// Our pixels are $AABBGGRR in memory order R, G, B, A on little-endian
// machines; libpng's RGBA format is that byte order.
void FromRgba(const std::vector<std::uint8_t>& rgba, std::vector<std::uint32_t>& pixels,
              bool& hasAlpha) {
    hasAlpha = false;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        std::uint32_t a = p[3];
        pixels[i] = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
        if (a != 0xFF) {
            hasAlpha = true;
        }
        // Alpha is stored inverted: a = 0xFF gives top byte 0, a = 0x40 gives 0xBF; any pixel
        // below 0xFF marks the picture as having alpha.
        pixels[i] |= (0xFF - a) << 24;
    }
}

} // namespace

// The alpha byte is stored inverted (0 = opaque), so that a pixel written as
// a plain TColor is opaque and compares equal to the colour.
std::vector<std::uint8_t> TBitmap::SaveToPngBytes() const {
    if (Empty()) {
        throw EInvalidGraphic("Cannot save an empty bitmap");
    }
    TPngImage png;
    png.image.width = png_uint_32(width_);
    png.image.height = png_uint_32(height_);
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        std::uint32_t p = pixels_[i];
        rgba[i * 4 + 0] = std::uint8_t(p & 0xFF);
        rgba[i * 4 + 1] = std::uint8_t((p >> 8) & 0xFF);
        rgba[i * 4 + 2] = std::uint8_t((p >> 16) & 0xFF);
        // Without hasAlpha_ every pixel is written fully opaque, whatever its top byte holds.
        rgba[i * 4 + 3] = hasAlpha_ ? std::uint8_t(0xFF - (p >> 24)) : 0xFF;
    }
    // Room for the largest file the picture can make, so that it is
    // compressed once rather than once to learn the size and again to write.
    std::vector<std::uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(png.image));
    // Passed in as the buffer's capacity; libpng replaces it with the number of bytes written.
    png_alloc_size_t size = bytes.size();
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
        throw EInvalidGraphic(std::string("PNG: ") + png.image.message);
    }
    bytes.resize(size);
    return bytes;
}

void TBitmap::LoadFromPngBytes(const std::vector<std::uint8_t>& bytes) {
    TPngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        throw EInvalidGraphic(std::string("Not a PNG picture: ") + png.image.message);
    }
    // Asks for RGBA whatever the file's layout, so FromRgba always sees four bytes per pixel.
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr)) {
        throw EInvalidGraphic(std::string("Damaged PNG picture: ") + png.image.message);
    }
    std::vector<std::uint32_t> pixels(std::size_t(png.image.width) * png.image.height);
    bool hasAlpha = false;
    FromRgba(rgba, pixels, hasAlpha);
    // Members change only after decoding has succeeded, so a damaged file leaves the previous
    // picture in place.
    width_ = int(png.image.width);
    height_ = int(png.image.height);
    pixels_ = std::move(pixels);
    hasAlpha_ = hasAlpha;
    pixelFormat_ = hasAlpha ? pf32bit : pf24bit;
    if (!hasAlpha) {
        for (auto& p : pixels_) {
            p &= kRgbMask;
        }
    }
}

void TBitmap::LoadFromFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw EInOutError("Cannot open file \"" + path + "\"");
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // The error flag is read before fclose, and the file is closed on both paths before anything
    // is thrown.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        throw EInOutError("Cannot read file \"" + path + "\"");
    }
    LoadFromPngBytes(bytes);
}

void TBitmap::SaveToFile(const std::string& path) const {
    // Encoding first means an empty bitmap or an encoder failure throws before the file is created
    // or truncated.
    std::vector<std::uint8_t> bytes = SaveToPngBytes();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw EInOutError("Cannot create file \"" + path + "\"");
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the expression so that it runs even after a short write; its own
    // failure also counts as a write error.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        throw EInOutError("Cannot write file \"" + path + "\"");
    }
}

} // namespace kvc
