/*
 * Implements TFont's property setters, its Height/Size conversion and its copying from another
 * font. Every setter stores its field only when the new value differs and then calls Changed,
 * which runs OnChange if one is set, so assigning an equal value notifies no one. Size is not
 * stored but derived from Height at kPixelsPerInch. Assign copies all six fields together and
 * notifies once.
 */
#include "toolkit/font.h"

#include "toolkit/core/class_builder.h"

#include <cmath>

namespace kvc {

// Built once, on the first call. The table names more character-set numbers than font.h declares
// constants for, so a name such as "MAC_CHARSET" can be read although no constant exists for it.
const TIdentMap& IdentMapOf(TFontCharset) {
    static const TIdentMap map("TFontCharset", {{"ANSI_CHARSET", 0},
                                                {"DEFAULT_CHARSET", 1},
                                                {"SYMBOL_CHARSET", 2},
                                                {"MAC_CHARSET", 77},
                                                {"SHIFTJIS_CHARSET", 128},
                                                {"HANGEUL_CHARSET", 129},
                                                {"JOHAB_CHARSET", 130},
                                                {"GB2312_CHARSET", 134},
                                                {"CHINESEBIG5_CHARSET", 136},
                                                {"GREEK_CHARSET", 161},
                                                {"TURKISH_CHARSET", 162},
                                                {"VIETNAMESE_CHARSET", 163},
                                                {"HEBREW_CHARSET", 177},
                                                {"ARABIC_CHARSET", 178},
                                                {"BALTIC_CHARSET", 186},
                                                {"RUSSIAN_CHARSET", 204},
                                                {"THAI_CHARSET", 222},
                                                {"EASTEUROPE_CHARSET", 238},
                                                {"OEM_CHARSET", 255}});
    return map;
}

// Size and Height are both registered, but Size has no field of its own: writing either one ends
// in SetHeight.
KVC_REGISTER_CLASS(TFont) {
    c.Property("Charset", &TFont::GetCharset, &TFont::SetCharset);
    c.Property("Color", &TFont::GetColor, &TFont::SetColor);
    c.Property("Height", &TFont::GetHeight, &TFont::SetHeight);
    c.Property("Name", &TFont::GetName, &TFont::SetName);
    c.Property("Pitch", &TFont::GetPitch, &TFont::SetPitch);
    c.Property("Size", &TFont::GetSize, &TFont::SetSize);
    c.Property("Style", &TFont::GetStyle, &TFont::SetStyle);
}

void TFont::Changed() {
    if (OnChange) {
        OnChange();
    }
}

void TFont::SetName(const std::string& name) {
    if (name != name_) {
        name_ = name;
        Changed();
    }
}

void TFont::SetHeight(int height) {
    if (height != height_) {
        height_ = height;
        Changed();
    }
}

// Height is negative for a size in points. Example: the default height -11 gives -11 * 72 / 96 =
// -8.25, which lround makes -8, and the negation returns Size 8.
int TFont::GetSize() const {
    return -int(std::lround(double(height_) * 72.0 / kPixelsPerInch));
}

// Example: Size 8 gives 8 * 96 / 72 = 10.67, rounded to 11, so the height is -11, and GetSize
// turns that back into 8. Size 10 gives -13, and -13 reads back as 9.75, which rounds to 10.
void TFont::SetSize(int size) {
    SetHeight(-int(std::lround(double(size) * kPixelsPerInch / 72.0)));
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset != charset_) {
        charset_ = charset;
        Changed();
    }
}

void TFont::SetStyle(TFontStyles style) {
    if (style != style_) {
        style_ = style;
        Changed();
    }
}

void TFont::SetColor(TColor color) {
    if (color != color_) {
        color_ = color;
        Changed();
    }
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch != pitch_) {
        pitch_ = pitch;
        Changed();
    }
}

// Compares all six stored fields; the OnChange callback takes no part.
bool TFont::SameAs(const TFont& other) const {
    return name_ == other.name_ && height_ == other.height_ && charset_ == other.charset_ &&
           style_ == other.style_ && color_ == other.color_ && pitch_ == other.pitch_;
}

// A source that is not a TFont goes to TPersistent::Assign. An equal font returns without
// notifying. The fields are written directly rather than through the setters, so OnChange fires
// once instead of up to six times. This font's own OnChange is kept, not copied.
void TFont::Assign(const TPersistent& source) {
    const auto* font = As<TFont>(&source);
    if (font == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (SameAs(*font)) {
        return;
    }
    name_ = font->name_;
    height_ = font->height_;
    charset_ = font->charset_;
    style_ = font->style_;
    color_ = font->color_;
    pitch_ = font->pitch_;
    Changed();
}

} // namespace kvc
