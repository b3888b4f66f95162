/*
 * Registers TGlyphData's Data property and copies pictures between glyphs, leaving any other
 * source to the base Assign.
 */
#include "toolkit/controls/glyph_data.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TGlyphData) {
    c.Property("Data", &TGlyphData::GetData, &TGlyphData::SetData);
}

void TGlyphData::Assign(const TPersistent& source) {
    if (const auto* other = As<TGlyphData>(&source)) {
        data_ = other->data_;
        return;
    }
    TPersistent::Assign(source);
}

} // namespace kvc
