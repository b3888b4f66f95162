// Painters of buttons, boxes and bars in the classic look.
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/controls/splitter.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/controls/tab_set.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/dialogs.h"
#include "toolkit/paint/classic_painter.h"
#include "toolkit/paint/glyph_picture.h"
#include "toolkit/paint/painter_helpers.h"

#include <algorithm>

namespace kvc::painting {

namespace {

// Single-line text centred vertically in its rectangle, shared by the caption painters and the
// button painters.
constexpr unsigned kSingleLine = DT_SINGLELINE | DT_VCENTER;

// A caption beside a box or a dot: the box on the left with taRightJustify,
// on the right otherwise. Answers the caption's rectangle.
TRect CaptionBeside(const TControl& control, TAlignment alignment, int boxWidth) {
    TRect r = Bounds(control);
    if (alignment == taRightJustify) {
        // With taRightJustify the box sits at x 0, so the caption starts the box width plus a
        // 4-pixel gap in. For example, a 13-pixel box leaves the caption from x 17.
        return {boxWidth + 4, r.Top, r.Right, r.Bottom};
    }
    // Otherwise the box sits at the right edge, so the caption ends the box width plus 4 pixels
    // before the right.
    return {r.Left, r.Top, r.Right - boxWidth - 4, r.Bottom};
}

// Measures the caption first, since DT_CALCRECT only resizes the rectangle and draws nothing. It
// then draws the caption in a rectangle just that size, flush left in area and centred vertically,
// so that the focus rectangle hugs the text and not the whole area.
void CaptionWithFocus(TControl& control, TCanvas& canvas, TRect area) {
    bool enabled = control.IsEnabledInParents();
    TRect text = area;
    canvas.DrawText(control.GetCaption(), text, kSingleLine | DT_CALCRECT);
    // Bottom is set on the next line because it depends on Top. For example, an area 20 high with
    // text 13 high gives Top = area.Top + 3 and Bottom = Top + 13.
    TRect caption{area.Left, area.Top + (area.Height() - text.Height()) / 2,
                  area.Left + text.Width(), 0};
    caption.Bottom = caption.Top + text.Height();
    classic::Text(canvas, control.GetCaption(), caption, kSingleLine, enabled);
    if (HasFocus(control)) {
        // The focus rectangle is grown one pixel around the text, then clipped to the control's
        // bounds so that it never spills outside them.
        classic::FocusRect(canvas, IntersectRect(InflateRect(caption, 1, 1), Bounds(control)));
    }
}

// Glyph and caption of a bit or speed button laid out in the content area.
void GlyphAndCaption(TControl& control, TCanvas& canvas, TRect content, const TButtonGlyph& b,
                     TGlyphState state) {
    // The picture stays null when the glyph is empty, and then every image size below is zero.
    std::unique_ptr<TBitmap> picture;
    if (!b.GetGlyph()->Empty()) {
        picture = DecodeGlyph(b.GetGlyph()->GetData());
    }
    const std::string& caption = control.GetCaption();
    TSize text = caption.empty() ? TSize{} : canvas.TextExtent(caption);
    // Only one image's width counts, as given by GlyphImageWidth for NumGlyphs images.
    TSize image = picture ? TSize{GlyphImageWidth(*picture, b.GetNumGlyphs()), picture->GetHeight()}
                          : TSize{};
    bool vertical = b.GetLayout() == blGlyphTop || b.GetLayout() == blGlyphBottom;
    // The spacing only counts when both a glyph and a caption show, and a negative spacing counts
    // as 0.
    int gap = picture && !caption.empty() ? std::max(b.GetSpacing(), 0) : 0;
    int along = vertical ? content.Height() : content.Width();
    int total = vertical ? image.cy + gap + text.cy : image.cx + gap + text.cx;
    // A non-negative margin fixes the distance from the content's start, and a negative one
    // centres the pair. For example, horizontally with content 75 wide, a 16-pixel glyph, spacing
    // 4 and text 30 wide, total is 50 and start is (75 - 50) / 2 = 12.
    int start = b.GetMargin() >= 0 ? b.GetMargin() : (along - total) / 2;
    bool glyphFirst = b.GetLayout() == blGlyphLeft || b.GetLayout() == blGlyphTop;
    // Whichever item comes first sits at start and the other ends at start + total. In the example
    // above with blGlyphLeft, the glyph is at 12 and the text at 12 + 50 - 30 = 32.
    int glyphAt = glyphFirst ? start : start + total - (vertical ? image.cy : image.cx);
    int textAt = glyphFirst ? start + total - (vertical ? text.cy : text.cx) : start;
    if (picture) {
        // On the cross axis the glyph is centred in the content.
        int x = vertical ? content.Left + (content.Width() - image.cx) / 2 : content.Left + glyphAt;
        int y = vertical ? content.Top + glyphAt : content.Top + (content.Height() - image.cy) / 2;
        DrawGlyph(canvas, *picture, b.GetNumGlyphs(), state, x, y);
    }
    if (!caption.empty()) {
        TRect r = vertical ? TRect{content.Left, content.Top + textAt, content.Right,
                                   content.Top + textAt + text.cy}
                           : TRect{content.Left + textAt, content.Top,
                                   content.Left + textAt + text.cx, content.Bottom};
        // The caption turns grey only in the disabled state; the clicked and down states keep it
        // enabled.
        classic::Text(canvas, caption, r, kSingleLine | DT_CENTER, state != TGlyphState::disabled);
    }
}

// Disabled wins over pressed, and pressed wins over down, so a latched button under the mouse
// shows the clicked state.
TGlyphState StateOf(const TControl& control, bool pressed, bool down) {
    if (!control.IsEnabledInParents()) {
        return TGlyphState::disabled;
    }
    if (pressed) {
        return TGlyphState::clicked;
    }
    return down ? TGlyphState::down : TGlyphState::up;
}

// Warning, error and confirmation get their own icons; every other type, information included,
// gets the information icon.
classic::TDialogIcon IconOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return classic::TDialogIcon::warning;
    case mtError:
        return classic::TDialogIcon::error;
    case mtConfirmation:
        return classic::TDialogIcon::confirmation;
    default:
        return classic::TDialogIcon::information;
    }
}

// The button's picture from its bar's images: beside the caption on a list
// bar, above it otherwise, centred without a caption. A disabled button
// takes the bar's disabled images, or its image in the disabled look.
// Answers where the caption goes.
TRect ToolButtonImage(TCanvas& canvas, const TToolButton& button, TRect content, bool showCaption) {
    TToolBar* bar = button.ToolBar();
    TCustomImageList* images = bar != nullptr ? bar->GetImages() : nullptr;
    int index = button.GetImageIndex();
    // Without a bar, an image list or an index inside the list, nothing is drawn and the whole
    // content is left for the caption.
    if (images == nullptr || index < 0 || index >= images->Count()) {
        return content;
    }
    bool enabled = button.IsEnabledInParents();
    TCustomImageList* disabled = bar->GetDisabledImages();
    // The bar's disabled list is used only when the button is disabled and the index exists in
    // that list; otherwise the normal list is used.
    bool ownDisabled = !enabled && disabled != nullptr && index < disabled->Count();
    const TCustomImageList& source = ownDisabled ? *disabled : *images;
    // The position is computed from the size of the list actually drawn from.
    int width = source.GetWidth();
    int height = source.GetHeight();
    TPoint at;
    if (!showCaption) {
        at = {content.Left + (content.Width() - width) / 2,
              content.Top + (content.Height() - height) / 2};
    } else if (bar->GetList()) {
        // On a list bar the image sits 3 pixels in from the left, and the caption area starts one
        // pixel after the image.
        at = {content.Left + 3, content.Top + (content.Height() - height) / 2};
        content.Left = at.X + width + 1;
    } else {
        // Otherwise the image sits 2 pixels below the top, and the caption area starts right under
        // it.
        at = {content.Left + (content.Width() - width) / 2, content.Top + 2};
        content.Top = at.Y + height;
    }
    // The enabled flag is true for an enabled button or for an image taken from the disabled list.
    // It is false only when the normal image has to be drawn in the disabled look.
    source.Draw(canvas, at.X, at.Y, index, enabled || ownDisabled);
    return content;
}

} // namespace

void PaintGroupBox(TControl& control, TCanvas& canvas) {
    TRect r = Bounds(control);
    Fill(canvas, r, control.GetColor());
    // The height of "0" serves as the font's line height.
    int textHeight = canvas.TextHeight("0");
    // The etched line runs through the middle of the caption.
    classic::EtchedFrame(canvas, {r.Left, r.Top + textHeight / 2, r.Right, r.Bottom});
    const std::string& caption = control.GetCaption();
    if (caption.empty()) {
        return;
    }
    // The gap in the etched line starts 8 pixels from the left and is the caption's width plus 4
    // wide. Filling it erases the line behind the text, and the text is drawn 2 pixels in, leaving
    // 2 pixels free on each side.
    TRect text{8, 0, 8 + canvas.TextWidth(caption) + 4, textHeight};
    Fill(canvas, text, control.GetColor());
    classic::Text(canvas, caption, OffsetRect(text, 2, 0), DT_SINGLELINE | DT_LEFT,
                  control.IsEnabledInParents());
}

void PaintCheckBox(TControl& control, TCanvas& canvas) {
    auto& box = static_cast<TCheckBox&>(control);
    Fill(canvas, Bounds(box), box.GetColor());
    // The box is 13 pixels square.
    constexpr int kBox = 13;
    // taRightJustify puts the box at x 0 and any other alignment puts it at the right edge,
    // matching CaptionBeside.
    int x = box.GetAlignment() == taRightJustify ? 0 : box.GetWidth() - kBox;
    // Any state other than cbChecked or cbGrayed draws unchecked.
    classic::TCheckLook look = box.GetState() == cbChecked  ? classic::TCheckLook::checked
                               : box.GetState() == cbGrayed ? classic::TCheckLook::grayed
                                                            : classic::TCheckLook::unchecked;
    // The box is centred vertically; for example, a height of 17 puts it at y 2.
    classic::CheckBox(canvas, {x, (box.GetHeight() - kBox) / 2}, look, box.IsEnabledInParents());
    CaptionWithFocus(box, canvas, CaptionBeside(box, box.GetAlignment(), kBox));
}

void PaintRadioButton(TControl& control, TCanvas& canvas) {
    auto& radio = static_cast<TRadioButton&>(control);
    Fill(canvas, Bounds(radio), radio.GetColor());
    constexpr int kDot = 12;
    int x = radio.GetAlignment() == taRightJustify ? 0 : radio.GetWidth() - kDot;
    classic::RadioButton(canvas, {x, (radio.GetHeight() - kDot) / 2}, radio.GetChecked(),
                         radio.IsEnabledInParents());
    // Passing 13 (the 12-pixel dot plus one) makes the caption start at x 17 with taRightJustify,
    // just as beside a check box.
    CaptionWithFocus(radio, canvas, CaptionBeside(radio, radio.GetAlignment(), kDot + 1));
}

void PaintBitBtn(TControl& control, TCanvas& canvas) {
    auto& button = static_cast<TBitBtn&>(control);
    bool focused = HasFocus(button);
    classic::TButtonLook look;
    look.pressed = button.IsMouseDown();
    // A focused button takes the default look even when Default is off.
    look.isDefault = focused || button.GetDefault();
    // ButtonFace answers the area inside the face, where the glyph and caption go.
    TRect content = classic::ButtonFace(canvas, Bounds(button), look);
    // A bit button has no latched state, so its glyph is never in the down state.
    GlyphAndCaption(button, canvas, content, button, StateOf(button, look.pressed, false));
    if (focused) {
        // The focus rectangle is drawn one pixel inside the content area.
        classic::FocusRect(canvas, InflateRect(content, -1, -1));
    }
}

void PaintSpeedButton(TControl& control, TCanvas& canvas) {
    auto& button = static_cast<TSpeedButton&>(control);
    TRect r = Bounds(button);
    // The button counts as pressed while the mouse holds it or while it is latched down.
    bool pressed = button.IsMouseDown() || button.GetDown();
    TRect content;
    if (button.GetFlat()) {
        // A flat button shows its edge only while pressed or down.
        Fill(canvas, r, button.GetTransparent() ? ParentColor(button) : clBtnFace);
        // An unpressed flat button keeps its bounds less a pixel as content. A pressed one gets a
        // lowered 1-pixel bevel.
        content = pressed ? classic::Bevel(canvas, r, false, 1) : InflateRect(r, -1, -1);
    } else if (button.GetDown() && !button.IsMouseDown()) {
        // A button latched down but not held by the mouse shows the latched face; while the mouse
        // holds it, the ordinary pressed face shows instead.
        content = classic::LatchedFace(canvas, r);
    } else {
        classic::TButtonLook look;
        look.pressed = pressed;
        content = classic::ButtonFace(canvas, r, look);
    }
    GlyphAndCaption(button, canvas, content, button,
                    StateOf(button, button.IsMouseDown(), button.GetDown()));
}

void PaintToolBar(TControl& control, TCanvas& canvas) {
    auto& bar = static_cast<TToolBar&>(control);
    TRect r = Bounds(bar);
    Fill(canvas, r, bar.GetColor());
    TEdgeBorders edges = bar.GetEdgeBorders();
    if (edges.Contains(ebTop)) {
        // Each edge is a shadow line paired with a highlight line just inside it, which gives an
        // etched look.
        Fill(canvas, {r.Left, r.Top, r.Right, r.Top + 1}, clBtnShadow);
        Fill(canvas, {r.Left, r.Top + 1, r.Right, r.Top + 2}, clBtnHighlight);
    }
    if (edges.Contains(ebBottom)) {
        Fill(canvas, {r.Left, r.Bottom - 2, r.Right, r.Bottom - 1}, clBtnShadow);
        Fill(canvas, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, clBtnHighlight);
    }
}

void PaintToolButton(TControl& control, TCanvas& canvas) {
    auto& button = static_cast<TToolButton&>(control);
    TRect r = Bounds(button);
    if (button.IsSeparator()) {
        Fill(canvas, r, ParentColor(button));
        // A line is drawn for the divider style, or for any separator on a flat bar; a plain
        // separator on a raised bar is only a gap.
        if (button.GetStyle() == tbsDivider || (button.ToolBar() && button.ToolBar()->GetFlat())) {
            int x = r.Width() / 2 - 1;
            // The line is two 1-pixel columns near the middle, shadow then highlight, stopping one
            // pixel short of the top and the bottom.
            Fill(canvas, {x, r.Top + 1, x + 1, r.Bottom - 1}, clBtnShadow);
            Fill(canvas, {x + 1, r.Top + 1, x + 2, r.Bottom - 1}, clBtnHighlight);
        }
        return;
    }
    // A button without a bar is never flat.
    bool flat = button.ToolBar() != nullptr && button.ToolBar()->GetFlat();
    bool pressed = button.IsMouseDown() || button.GetDown();
    TRect content;
    if (flat) {
        Fill(canvas, r, ParentColor(button));
        content = pressed ? classic::Bevel(canvas, r, false, 1) : InflateRect(r, -1, -1);
    } else if (button.GetDown() && !button.IsMouseDown()) {
        content = classic::LatchedFace(canvas, r);
    } else {
        classic::TButtonLook look;
        look.pressed = pressed;
        content = classic::ButtonFace(canvas, r, look);
    }
    if (button.GetStyle() == tbsDropDown) {
        // The drop-down arrow takes the last 10 pixels of the content, and the image and caption
        // areas end before it.
        TRect arrow{content.Right - 10, content.Top, content.Right, content.Bottom};
        classic::Arrow(canvas, arrow, classic::TArrow::down, 5, button.IsEnabledInParents());
        content.Right = arrow.Left;
    }
    // A button without a bar always shows its caption.
    bool showCaption = button.ToolBar() == nullptr || button.ToolBar()->GetShowCaptions();
    if (pressed) {
        // A pressed button's image and caption shift one pixel right and down. The arrow was
        // already drawn, so it does not move.
        content = OffsetRect(content, 1, 1);
    }
    // The caption goes into the area left beside or below the image.
    content = ToolButtonImage(canvas, button, content, showCaption);
    if (showCaption) {
        classic::Text(canvas, button.GetCaption(), content, kSingleLine | DT_CENTER,
                      button.IsEnabledInParents());
    }
}

void PaintSplitter(TControl& control, TCanvas& canvas) {
    auto& splitter = static_cast<TSplitter&>(control);
    TRect r = Bounds(splitter);
    Fill(canvas, r, ParentColor(splitter));
    if (splitter.GetBeveled()) {
        // The third argument true gives a raised bevel, as the status bar's pbRaised panels also
        // use.
        classic::Bevel(canvas, r, true, 1);
    }
}

void PaintStatusBar(TControl& control, TCanvas& canvas) {
    auto& bar = static_cast<TStatusBar&>(control);
    TRect r = Bounds(bar);
    Fill(canvas, r, bar.GetColor());
    bool enabled = bar.IsEnabledInParents();
    // The panels start 2 pixels below the top of the bar.
    TRect area{r.Left, r.Top + 2, r.Right, r.Bottom};
    // Each panel gets its bevel unless pbNone, and its text inset 2 pixels on both sides, with &
    // shown as written.
    auto panel = [&](TRect cell, const std::string& text, TStatusPanelBevel bevel,
                     TAlignment alignment) {
        if (bevel != pbNone) {
            classic::Bevel(canvas, cell, bevel == pbRaised, 1);
        }
        classic::Text(canvas, text, InflateRect(cell, -2, 0),
                      kSingleLine | DT_NOPREFIX | AlignmentFlags(alignment), enabled);
    };
    // In simple mode, or with no panels, one lowered panel spans the bar: it shows SimpleText in
    // simple mode, and the caption otherwise.
    if (bar.GetSimplePanel() || bar.GetPanels()->Count() == 0) {
        panel(area, bar.GetSimplePanel() ? bar.GetSimpleText() : bar.GetCaption(), pbLowered,
              taLeftJustify);
    } else {
        int x = area.Left;
        int count = bar.GetPanels()->Count();
        for (int i = 0; i < count; ++i) {
            TStatusPanel* p = bar.GetPanels()->Items(i);
            // The last panel takes what is left of the bar.
            int right = i + 1 == count ? area.Right : std::min(x + p->GetWidth(), area.Right);
            panel({x, area.Top, right, area.Bottom}, p->GetText(), p->GetBevel(),
                  p->GetAlignment());
            x = right + 2;
        }
    }
    if (bar.GetSizeGrip()) {
        // Three diagonal ridges in the bottom-right corner.
        for (int k = 0; k < 3; ++k) {
            // The ridges are 11, 7 and 3 pixels long. Each runs from upper right to lower left;
            // the first goes from (Right - 2, Bottom - 12) to (Right - 12, Bottom - 2).
            for (int d = 0; d < 11 - 4 * k; ++d) {
                int x = r.Right - 2 - d;
                int y = r.Bottom - 12 + 4 * k + d;
                // Each ridge pixel is a highlight with two shadow pixels to its right.
                canvas.SetPixel(x, y, clBtnHighlight);
                canvas.SetPixel(x + 1, y, clBtnShadow);
                canvas.SetPixel(x + 2, y, clBtnShadow);
            }
        }
    }
}

void PaintTabSet(TControl& control, TCanvas& canvas) {
    auto& tabs = static_cast<TTabSet&>(control);
    TRect r = Bounds(tabs);
    Fill(canvas, r, tabs.GetColor());
    // The tabs hang from a dark line at the top, the selected one joining it.
    Fill(canvas, {r.Left, r.Top, r.Right, r.Top + 1}, cl3DDkShadow);
    // The tabs are laid out from the start margin, left to right, each as wide as its text plus
    // 12.
    int x = tabs.GetStartMargin();
    // The tab height is TabHeight when it is positive and 20 otherwise, never taller than the
    // control.
    int height = std::min(r.Height(), tabs.GetTabHeight() > 0 ? tabs.GetTabHeight() : 20);
    bool enabled = tabs.IsEnabledInParents();
    for (int i = 0; i < tabs.GetTabs()->Count(); ++i) {
        const std::string& text = (*tabs.GetTabs())[i];
        int width = canvas.TextWidth(text) + 12;
        bool selected = i == tabs.GetTabIndex();
        // The selected tab starts at y 0, the others at y 1.
        TRect tab{x, selected ? 0 : 1, x + width, height};
        Fill(canvas, tab, selected ? tabs.GetSelectedColor() : tabs.GetUnselectedColor());
        // The frame starts one pixel above the tab, so its top edge lies on the dark line.
        classic::Frame3D(canvas, {tab.Left, tab.Top - 1, tab.Right, tab.Bottom}, clBtnHighlight,
                         cl3DDkShadow);
        if (selected) {
            // The selected tab repaints the dark line over its inner width so it joins the line.
            Fill(canvas, {tab.Left + 1, 0, tab.Right - 1, 1}, tabs.GetSelectedColor());
        }
        classic::Text(canvas, text, tab, kSingleLine | DT_CENTER, enabled);
        if (selected && HasFocus(tabs)) {
            // The focus rectangle goes 3 pixels inside the selected tab, only while the tab set
            // has the focus.
            classic::FocusRect(canvas, InflateRect(tab, -3, -3));
        }
        x += width;
    }
}

void PaintMessageForm(TControl& control, TCanvas& canvas) {
    // The form is painted first so that the icon lands on top of it.
    PaintForm(control, canvas);
    auto& dialog = static_cast<TMessageForm&>(control);
    // A custom dialog has no icon.
    if (dialog.DialogType() == mtCustom) {
        return;
    }
    TPoint origin = ClientOrigin(dialog);
    // The icon sits in the margin left of the message.
    constexpr int kMargin = 8;
    classic::DialogIcon(canvas, {origin.X + kMargin, origin.Y + kMargin},
                        IconOf(dialog.DialogType()));
}

} // namespace kvc::painting
