/*
 * Stores the image list's pictures as pixel vectors with per-pixel masks, and registers the list's
 * published properties and OnChange. Each change to the images passes through Change, which raises
 * OnChange. Add, AddMasked and Replace check the pixel count against Width x Height, while
 * Replace, Delete, Image and Mask also check the index. Changing Width or Height clears every
 * image.
 */
#include "toolkit/controls/image_list.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TCustomImageList) {
    c.Property("AllocBy", &TCustomImageList::GetAllocBy, &TCustomImageList::SetAllocBy);
    c.Property("BkColor", &TCustomImageList::GetBkColor, &TCustomImageList::SetBkColor);
    // GetBitmap also names the copy of one image into a bitmap.
    using TStoredGetter = std::vector<std::uint8_t> (TCustomImageList::*)() const;
    // GetBitmap is overloaded, so the cast picks the no-argument const form that returns the
    // stored bytes.
    c.Property("Bitmap", static_cast<TStoredGetter>(&TCustomImageList::GetBitmap),
               &TCustomImageList::SetBitmap);
    c.Property("Height", &TCustomImageList::GetHeight, &TCustomImageList::SetHeight);
    c.Property("Masked", &TCustomImageList::GetMasked, &TCustomImageList::SetMasked);
    c.Property("ShareImages", &TCustomImageList::GetShareImages, &TCustomImageList::SetShareImages);
    c.Property("Width", &TCustomImageList::GetWidth, &TCustomImageList::SetWidth);
    c.Event("OnChange", &TCustomImageList::OnChange);
}

KVC_REGISTER_CLASS(TImageList) {}

void TCustomImageList::SetWidth(int value) {
    if (value != width_) {
        width_ = value;
        // Clear raises OnChange only when images existed, so resizing an empty list stays silent.
        Clear();
    }
}

void TCustomImageList::SetHeight(int value) {
    if (value != height_) {
        height_ = value;
        Clear();
    }
}

void TCustomImageList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw EInvalidOperation("Image index out of bounds (" + IntToStr(index) + ")");
    }
}

void TCustomImageList::CheckSize(const TImagePixels& pixels) const {
    // The product is taken in size_t so a large Width x Height cannot overflow int; a 16 x 16 list
    // needs exactly 256 pixels.
    if (pixels.size() != std::size_t(width_) * std::size_t(height_)) {
        throw EInvalidOperation("Invalid image size: " + IntToStr(int(pixels.size())) +
                                " pixels for " + IntToStr(width_) + " x " + IntToStr(height_));
    }
}

int TCustomImageList::AddImage(TImagePixels pixels, TImageMask mask) {
    CheckSize(pixels);
    images_.push_back({std::move(pixels), std::move(mask)});
    Change();
    // The new image is last, so the first one added gets index 0; OnChange has already fired by
    // the time the index is returned.
    return Count() - 1;
}

int TCustomImageList::Add(TImagePixels pixels) {
    TImageMask opaque(pixels.size(), false);
    return AddImage(std::move(pixels), std::move(opaque));
}

int TCustomImageList::AddMasked(TImagePixels pixels, TColor transparentColor) {
    // Both the key and each pixel go through ColorToRGB, so the test is made on RGB values.
    TColor key = ColorToRGB(transparentColor);
    TImageMask mask(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        mask[i] = ColorToRGB(pixels[i]) == key;
    }
    return AddImage(std::move(pixels), std::move(mask));
}

void TCustomImageList::Replace(int index, TImagePixels pixels) {
    CheckIndex(index);
    CheckSize(pixels);
    // The new pixels get a fully opaque mask, so an image first added with AddMasked loses its
    // transparency.
    TImageMask opaque(pixels.size(), false);
    images_[std::size_t(index)] = {std::move(pixels), std::move(opaque)};
    Change();
}

void TCustomImageList::Delete(int index) {
    CheckIndex(index);
    // The images after index move down one place, so indexes held elsewhere shift.
    images_.erase(images_.begin() + index);
    Change();
}

void TCustomImageList::Clear() {
    if (!images_.empty()) {
        images_.clear();
        Change();
    }
}

const TCustomImageList::TImagePixels& TCustomImageList::Image(int index) const {
    CheckIndex(index);
    return images_[std::size_t(index)].pixels;
}

const TCustomImageList::TImageMask& TCustomImageList::Mask(int index) const {
    CheckIndex(index);
    return images_[std::size_t(index)].mask;
}

void TCustomImageList::Change() {
    OnChange(this);
}

} // namespace kvc
