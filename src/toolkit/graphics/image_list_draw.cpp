// The members of TCustomImageList that take bitmaps and canvases.
#include "runtime/strings.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/emboss.h"

namespace kvc {

// Cuts the strip into images width_ pixels wide. Example: with 16 x 16 images, a 48 x 16 bitmap
// adds three, while one 40 pixels wide gives count 2 and fails the exact-multiple check. Returns
// the index the first new image gets.
int TCustomImageList::Add(const TBitmap& image, const TBitmap* mask) {
    int count = width_ > 0 ? image.GetWidth() / width_ : 0;
    if (count == 0 || image.GetWidth() != count * width_ || image.GetHeight() != height_) {
        throw EInvalidOperation("Invalid image size: " + IntToStr(image.GetWidth()) + " x " +
                                IntToStr(image.GetHeight()) + " for images of " + IntToStr(width_) +
                                " x " + IntToStr(height_));
    }
    // The mask may be larger than the strip, and only its matching pixels are read.
    if (mask != nullptr && (mask->GetWidth() < image.GetWidth() || mask->GetHeight() < height_)) {
        throw EInvalidOperation("The mask is smaller than the image");
    }
    int first = Count();
    for (int i = 0; i < count; ++i) {
        TImagePixels pixels;
        TImageMask transparent;
        pixels.reserve(std::size_t(width_) * std::size_t(height_));
        transparent.reserve(pixels.capacity());
        for (int y = 0; y < height_; ++y) {
            for (int x = i * width_; x < (i + 1) * width_; ++x) {
                pixels.push_back(image.PixelColor(x, y));
                // Any non-black mask pixel marks transparency. Without a mask every pixel is
                // opaque.
                transparent.push_back(mask != nullptr && mask->PixelColor(x, y) != clBlack);
            }
        }
        AddImage(std::move(pixels), std::move(transparent));
    }
    return first;
}

int TCustomImageList::AddMasked(const TBitmap& image, TColor maskColor) {
    if (maskColor == clDefault) {
        maskColor = image.GetTransparentColor();
    }
    TBitmap mask(image.GetWidth(), image.GetHeight());
    TColor key = ColorToRGB(maskColor);
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            bool transparent = image.PixelColor(x, y) == key;
            // Pixels equal to the key become white in the mask and the rest black. Add then reads
            // these as transparent and opaque.
            mask.SetPixel(x, y, TBitmap::Opaque(transparent ? clWhite : clBlack));
        }
    }
    return Add(image, &mask);
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
    CheckIndex(index);
    const TImage& image = images_[std::size_t(index)];
    // When masked_ is false the stored mask is ignored and every pixel counts as opaque.
    auto opaqueAt = [&](std::size_t i) { return !masked_ || !image.mask[i]; };
    if (enabled) {
        for (int py = 0; py < height_; ++py) {
            for (int px = 0; px < width_; ++px) {
                std::size_t i = std::size_t(py) * std::size_t(width_) + std::size_t(px);
                if (opaqueAt(i)) {
                    canvas.SetPixel(x + px, y + py, image.pixels[i]);
                } else if (bkColor_ != clNone) {
                    canvas.SetPixel(x + px, y + py, bkColor_);
                }
            }
        }
        return;
    }
    // Disabled images are embossed from their opaque dark pixels, and bkColor_ plays no part.
    DrawEmbossed(canvas, x, y, width_, height_, [&](int px, int py) {
        std::size_t i = std::size_t(py) * std::size_t(width_) + std::size_t(px);
        return opaqueAt(i) && IsEmbossedColor(image.pixels[i]);
    });
}

void TCustomImageList::GetBitmap(int index, TBitmap& image) const {
    CheckIndex(index);
    const TImage& source = images_[std::size_t(index)];
    image.SetSize(width_, height_);
    // The result has no transparency of its own, so transparent pixels take bkColor_, or white
    // when that is clNone.
    TColor background = bkColor_ != clNone ? bkColor_ : clWhite;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::size_t i = std::size_t(y) * std::size_t(width_) + std::size_t(x);
            bool transparent = masked_ && source.mask[i];
            image.SetPixel(x, y, TBitmap::Opaque(transparent ? background : source.pixels[i]));
        }
    }
}

} // namespace kvc
