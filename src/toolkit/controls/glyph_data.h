// TGlyphData: the picture of a bit or speed button as the definition stores
// it ("Glyph.Data = {...}"), kept as bytes until the buttons draw it.
// TButtonGlyph: what bit and speed buttons have alike, their glyph and where
// it sits beside the caption; the painter draws either button from it.
#pragma once

#include "toolkit/core/object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvc {

class TGlyphData : public TPersistent {
    KVC_CLASS(TGlyphData, TPersistent)
public:
    std::vector<std::uint8_t> GetData() const { return data_; }
    void SetData(const std::vector<std::uint8_t>& data) { data_ = data; }
    bool Empty() const { return data_.empty(); }
    void Clear() { data_.clear(); }
    // Copies another glyph's picture.
    void Assign(const TPersistent& source) override;
    // What a Glyph property's setter does: copies the picture, or clears
    // for none.
    void CopyFrom(const TGlyphData* source) {
        if (source != nullptr) {
            Assign(*source);
        } else {
            Clear();
        }
    }

private:
    std::vector<std::uint8_t> data_;
};

// The number of images side by side in a glyph, 1 to 4.
using TNumGlyphs = int;

KVC_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);

class TButtonGlyph {
public:
    TButtonGlyph() : glyph_(std::make_unique<TGlyphData>()) {}

    TGlyphData* GetGlyph() const { return glyph_.get(); }
    void SetGlyph(TGlyphData* glyph) { glyph_->CopyFrom(glyph); }
    TNumGlyphs GetNumGlyphs() const { return numGlyphs_; }
    // Another count than 1 to 4 is ignored, as classically.
    void SetNumGlyphs(TNumGlyphs value) {
        if (value >= 1 && value <= 4) {
            numGlyphs_ = value;
        }
    }
    TButtonLayout GetLayout() const { return layout_; }
    void SetLayout(TButtonLayout value) { layout_ = value; }
    // Pixels from the content's left or top edge to the glyph and caption;
    // -1 centres them.
    int GetMargin() const { return margin_; }
    void SetMargin(int value) { margin_ = value; }
    // Pixels between the glyph and the caption.
    int GetSpacing() const { return spacing_; }
    void SetSpacing(int value) { spacing_ = value; }

private:
    std::unique_ptr<TGlyphData> glyph_;
    TNumGlyphs numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
};

} // namespace kvc
