/*
 * Registers TBitCheckBox's properties, builds each box with default pictures decoded from the
 * embedded PNG files, and paints it through a painter registered for its class. Each state owns
 * one bitmap in glyphs_ and an image count in numGlyphs_, both indexed by the state's numeric
 * value. Setters store the value and invalidate, and the painter reads state, pictures and counts
 * back through the public getters. The painter feeds BitCheckBoxCaptionRect with measurements
 * taken in the canvas font, so the caption and the picture column follow one layout rule. Click
 * changes the state before the inherited click runs, so handlers already see the new state.
 */
#include "controls/bit_check_box.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/paint/classic_painter.h"
#include "toolkit/paint/glyph_picture.h"
#include "toolkit/paint/render.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace kvc::controls {

// Generated from the files of pictures/.
std::span<const std::pair<std::string_view, std::span<const std::uint8_t>>> EmbeddedPictures();

// Checked and State are bound to accessors of the same state_ field, so both names read and write
// one value.
KVC_REGISTER_CLASS(TBitCheckBox) {
    c.Publish({"Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint",
               "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
               "OnMouseDown", "OnMouseMove", "OnMouseUp"});
    c.Property("Alignment", &TBitCheckBox::GetAlignment, &TBitCheckBox::SetAlignment);
    c.Property("AllowGrayed", &TBitCheckBox::GetAllowGrayed, &TBitCheckBox::SetAllowGrayed);
    c.Property("Checked", &TBitCheckBox::GetChecked, &TBitCheckBox::SetChecked);
    c.Property("CheckedGlyph", &TBitCheckBox::GetCheckedGlyph, &TBitCheckBox::SetCheckedGlyph);
    c.Property("CheckedNumGlyphs", &TBitCheckBox::GetCheckedNumGlyphs,
               &TBitCheckBox::SetCheckedNumGlyphs);
    c.Property("Ctl3D", &TBitCheckBox::GetCtl3D, &TBitCheckBox::SetCtl3D);
    c.Property("GrayedGlyph", &TBitCheckBox::GetGrayedGlyph, &TBitCheckBox::SetGrayedGlyph);
    c.Property("GrayedNumGlyphs", &TBitCheckBox::GetGrayedNumGlyphs,
               &TBitCheckBox::SetGrayedNumGlyphs);
    c.Property("State", &TBitCheckBox::GetState, &TBitCheckBox::SetState);
    c.Property("UncheckedGlyph", &TBitCheckBox::GetUncheckedGlyph,
               &TBitCheckBox::SetUncheckedGlyph);
    c.Property("UncheckedNumGlyphs", &TBitCheckBox::GetUncheckedNumGlyphs,
               &TBitCheckBox::SetUncheckedNumGlyphs);
}

// kFiles is indexed by the state's numeric value, so the code assumes unchecked, checked and
// grayed are 0, 1 and 2; Slot relies on the same order. The embedded table is searched by exact
// name and the first match wins. A name that is not found throws EInvalidGraphic, which also
// aborts the constructor.
void LoadDefaultCheckGlyph(TBitmap& picture, TCheckBoxState state) {
    static constexpr std::string_view kFiles[] = {"unchecked.png", "checked.png", "grayed.png"};
    const std::string_view file = kFiles[std::size_t(state)];
    for (const auto& [name, bytes] : EmbeddedPictures()) {
        if (name == file) {
            picture.LoadFromPngBytes({bytes.begin(), bytes.end()});
            return;
        }
    }
    throw EInvalidGraphic("The check box picture " + std::string(file) + " is not built in");
}

TBitCheckBox::TBitCheckBox() {
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    // Every slot gets its own bitmap here, so Glyph never returns null afterwards, and SetGlyph
    // and the painter dereference it without a check. The defaults keep the image count of 1,
    // because the constructor loads them directly and does not go through SetGlyph.
    for (TCheckBoxState state : {cbUnchecked, cbChecked, cbGrayed}) {
        glyphs_[Slot(state)] = std::make_unique<TBitmap>();
        LoadDefaultCheckGlyph(*glyphs_[Slot(state)], state);
    }
}

TBitCheckBox::~TBitCheckBox() = default;

void TBitCheckBox::SetAlignment(TAlignment value) {
    if (value != alignment_) {
        alignment_ = value;
        Invalidate();
    }
}

void TBitCheckBox::SetState(TCheckBoxState state) {
    if (state != state_) {
        state_ = state;
        Invalidate();
    }
}

void TBitCheckBox::SetCtl3D(bool value) {
    if (value != ctl3D_) {
        ctl3D_ = value;
        Invalidate();
    }
}

void TBitCheckBox::SetGlyph(TCheckBoxState state, TBitmap* picture) {
    TBitmap& glyph = *glyphs_[Slot(state)];
    if (picture != nullptr) {
        // Assign copies the picture, so the caller keeps its own bitmap.
        glyph.Assign(*picture);
    } else {
        LoadDefaultCheckGlyph(glyph, state);
    }
    // The count changes only when the width is a whole multiple of the height: 32 x 16 gives 2, 48
    // x 16 gives 3 and is clamped to 2, and 20 x 16 keeps the previous count. The height check
    // prevents a division by zero on an empty picture.
    if (glyph.GetHeight() > 0 && glyph.GetWidth() % glyph.GetHeight() == 0) {
        SetNumGlyphs(state, glyph.GetWidth() / glyph.GetHeight());
    }
    Invalidate();
}

void TBitCheckBox::SetNumGlyphs(TCheckBoxState state, int value) {
    // Values of 0 or below become 1 and values above 2 become 2, so the painter's division of the
    // width by the count never divides by zero.
    numGlyphs_[Slot(state)] = std::clamp(value, 1, 2);
    Invalidate();
}

void TBitCheckBox::Click() {
    // The guard records whether the OnClick handler destroyed the box, so the focus is only taken
    // by a box that still exists.
    TDestroyGuard guard(*this);
    SetState(NextState());
    inherited::Click();
    // A box of a form that is not shown cannot take the focus.
    if (guard.Alive() && CanFocus() && IsShowing()) {
        SetFocus();
    }
}

void TBitCheckBox::DoEnter() {
    // The focus rectangle is drawn only while the box is focused, so gaining or losing the focus
    // needs a repaint.
    Invalidate();
    inherited::DoEnter();
}

void TBitCheckBox::DoExit() {
    Invalidate();
    inherited::DoExit();
}

void TBitCheckBox::EnabledChanged() {
    // A disabled box draws a gray caption and, with two images, the second image, so a change of
    // the enabled state repaints.
    Invalidate();
    inherited::EnabledChanged();
}

TRect BitCheckBoxCaptionRect(const TBitCheckBox& box, int textWidth, int ampersandWidth,
                             int textHeight) {
    const TCheckBoxState state = box.GetState();
    // Only one image of the picture counts: a 32-pixel-wide picture with 2 images gives 16, and
    // with taRightJustify the caption then starts at 20.
    const int glyphWidth = box.Glyph(state)->GetWidth() / box.NumGlyphs(state);
    TRect r;
    r.Left = box.GetAlignment() == taRightJustify ? glyphWidth + 4 : 1;
    // One ampersand width is taken off whenever the caption contains an "&", however many it
    // holds.
    r.Right =
        r.Left + textWidth - (box.GetCaption().find('&') != std::string::npos ? ampersandWidth : 0);
    // The caption is centred and then raised by 2: a client height of 17 with a text height of 13
    // gives Top 0 and Bottom 16, before the result is clipped to the client area.
    r.Top = (box.GetClientHeight() - textHeight) / 2 - 2;
    r.Bottom = r.Top + textHeight + 3;
    const TRect client = box.ClientRect();
    return {std::max(r.Left, client.Left), std::max(r.Top, client.Top),
            std::min(r.Right, client.Right), std::min(r.Bottom, client.Bottom)};
}

namespace {

// Paints in this order: the background, the caption, the focus rectangle, then a fresh fill behind
// the picture and the picture itself.
void PaintBitCheckBox(TControl& control, TCanvas& canvas) {
    auto& box = static_cast<TBitCheckBox&>(control);
    const TRect client = box.ClientRect();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = box.GetColor();
    canvas.FillRect(client);

    const TBitmap& picture = *box.Glyph(box.GetState());
    const int images = box.NumGlyphs(box.GetState());
    const int imageWidth = picture.GetWidth() / images;
    const bool enabled = box.IsEnabledInParents();
    const std::string& caption = box.GetCaption();

    TRect text = BitCheckBoxCaptionRect(box, canvas.TextWidth(caption), canvas.TextWidth("&"),
                                        canvas.TextHeight(caption));
    constexpr unsigned kFlags = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    canvas.Brush.Style = bsClear;
    // The font colour is saved and restored here, so the gray used for a disabled caption does not
    // carry over into later drawing on this canvas.
    const TColor fontColor = canvas.Font.GetColor();
    if (!enabled) {
        if (box.GetCtl3D()) {
            // The highlight copy sits one pixel right and down and is drawn first, so the gray
            // caption drawn over it looks embossed.
            TRect shifted{text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1};
            canvas.Font.SetColor(clBtnHighlight);
            canvas.DrawText(caption, shifted, kFlags);
        }
        canvas.Font.SetColor(clGrayText);
    }
    canvas.DrawText(caption, text, kFlags);
    canvas.Font.SetColor(fontColor);
    canvas.Brush.Style = bsSolid;

    if (box.Focused()) {
        // The rectangle lies one pixel outside the caption, kept from going below 0 and past the
        // client's bottom edge.
        classic::FocusRect(canvas, {std::max(text.Left - 1, 0), std::max(text.Top - 1, 0),
                                    text.Right + 1, std::min(text.Bottom + 1, client.Bottom)});
    }

    // The picture is vertically centred: a client height of 17 and a picture height of 14 give y =
    // 1.
    const int x = box.GetAlignment() == taRightJustify ? 0 : client.Width() - imageWidth;
    const int y = (client.Height() - picture.GetHeight()) / 2;
    // The picture's transparent pixels show the box's colour, even where a
    // long caption ran under the picture.
    canvas.FillRect({x, y, x + imageWidth, y + picture.GetHeight()});
    // The disabled image is used only when the picture holds two images; a one-image picture looks
    // the same when the box is disabled.
    DrawGlyph(canvas, picture, images,
              !enabled && images == 2 ? TGlyphState::disabled : TGlyphState::up, x, y);
}

// The comma expression registers the painter during static initialisation and gives the constant
// something to hold.
[[maybe_unused]] const bool kPainterRegistered =
    (RegisterPainter(TBitCheckBox::StaticClassInfo(), &PaintBitCheckBox), true);

} // namespace

} // namespace kvc::controls
