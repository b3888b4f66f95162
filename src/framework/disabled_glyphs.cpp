// The disabled image of a one-image button glyph, drawn the classic way: the
// shape of the picture embossed on the button face.
#include "controls/kv_edits.h"
#include "controls/select_panel.h"
#include "framework/kv_form.h"
#include "runtime/strings.h"
#include "toolkit/controls/glyph_data.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/emboss.h"
#include "toolkit/paint/glyph_picture.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace kvc::framework {

namespace {

bool IsDarkPixel(std::uint32_t rgb) {
    return GetRValue(TColor(rgb)) + GetGValue(TColor(rgb)) + GetBValue(TColor(rgb)) < 384;
}

// A light pixel next to the transparent colour (above, below, left or right;
// a neighbour beyond the border is the border pixel itself).
bool IsEdgePixel(const TBitmap& b, int x, int y, std::uint32_t transparent) {
    const int w = b.GetWidth();
    const int h = b.GetHeight();
    auto at = [&](int px, int py) {
        return std::uint32_t(b.PixelColor(std::clamp(px, 0, w - 1), std::clamp(py, 0, h - 1)));
    };
    return at(x, y - 1) == transparent || at(x, y + 1) == transparent ||
           at(x - 1, y) == transparent || at(x + 1, y) == transparent;
}

// Black where the disabled shape is painted, the transparent colour elsewhere.
void DrawShapeMask(const TBitmap& b, std::uint32_t transparent, TBitmap& mask) {
    mask.SetSize(b.GetWidth(), b.GetHeight());
    mask.SetPixelFormat(pf24bit);
    for (int y = 0; y < b.GetHeight(); ++y) {
        for (int x = 0; x < b.GetWidth(); ++x) {
            const std::uint32_t p = std::uint32_t(b.PixelColor(x, y));
            const bool shape =
                p != transparent && (IsDarkPixel(p) || IsEdgePixel(b, x, y, transparent));
            mask.SetPixel(x, y, shape ? 0u : transparent);
        }
    }
}

void GiveDisabledImage(TButtonGlyph& button) {
    TGlyphData* glyph = button.GetGlyph();
    if (glyph->Empty() || button.GetNumGlyphs() != 1) {
        return;
    }
    std::unique_ptr<TBitmap> picture = DecodeGlyph(glyph->GetData());
    MakeDisabledGlyph(*picture);
    glyph->SetData(picture->SaveToPngBytes());
    button.SetNumGlyphs(2);
}

// Bit and speed buttons, the components with a button glyph.
void GiveDisabledImageTo(TComponent* component) {
    if (auto* button = dynamic_cast<TButtonGlyph*>(component)) {
        GiveDisabledImage(*button);
    }
}

bool IsOfClassNamed(const TComponent& component, std::string_view name) {
    for (const TClassInfo* c = &component.ClassType(); c != nullptr; c = c->Parent()) {
        if (SameText(c->Name(), name)) {
            return true;
        }
    }
    return false;
}

} // namespace

void MakeDisabledGlyph(TBitmap& glyph) {
    const int w = glyph.GetWidth();
    const int h = glyph.GetHeight();
    if (w == 0 || h == 0) {
        return;
    }
    glyph.SetPixelFormat(pf24bit);
    const std::uint32_t transparent = TBitmap::Opaque(glyph.GetTransparentColor());

    TBitmap mask;
    DrawShapeMask(glyph, transparent, mask);

    TBitmap disabled(w, h);
    disabled.SetPixelFormat(pf24bit);
    TCanvas& canvas = disabled.Canvas();
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect({0, 0, w, h});
    DrawEmbossed(canvas, 0, 0, w, h,
                 [&](int x, int y) { return mask.PixelColor(x, y) == clBlack; });

    TBitmap former;
    former.Assign(glyph);
    glyph.SetSize(2 * w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 2 * w; ++x) {
            glyph.SetPixel(
                x, y,
                std::uint32_t(x < w ? former.PixelColor(x, y) : disabled.PixelColor(x - w, y)));
        }
    }
}

void AddDisabledGlyphs(TComponent& component) {
    if (auto* panel = As<controls::TSelectPanel>(&component)) {
        // The begin and final lookup buttons keep their single image.
        GiveDisabledImage(panel->ListButton());
        GiveDisabledImage(panel->DeleteButton());
        GiveDisabledImage(panel->ClearButton());
    } else if (auto* edit = As<controls::TKvBtnDBEdit>(&component)) {
        // The button belongs to the edit, not to the form.
        if (edit->Button() != nullptr) {
            GiveDisabledImage(*edit->Button());
        }
    } else if (IsOfClassNamed(component, "TKvBtnDBCombo")) {
        // The outside package's lookup combo box owns its drop-down button;
        // the toolkit knows the class only by name when a definition names it.
        for (int b = 0; b < component.ComponentCount(); ++b) {
            GiveDisabledImageTo(component.Components(b));
        }
    } else {
        GiveDisabledImageTo(&component);
    }
}

} // namespace kvc::framework
