/*
 * Lays out and reads the panels of a status bar. Each panel's place follows from the widths of the
 * panels before it. The shown text is either SimpleText or the joined panel texts. The bar owns
 * the panel list, made in its constructor.
 */
#include "toolkit/controls/status_bar.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TStatusPanel) {
    c.Property("Alignment", &TStatusPanel::GetAlignment, &TStatusPanel::SetAlignment);
    c.Property("Bevel", &TStatusPanel::GetBevel, &TStatusPanel::SetBevel);
    c.Property("Style", &TStatusPanel::GetStyle, &TStatusPanel::SetStyle);
    c.Property("Text", &TStatusPanel::GetText, &TStatusPanel::SetText);
    c.Property("Width", &TStatusPanel::GetWidth, &TStatusPanel::SetWidth);
}

void TStatusPanel::Assign(const TPersistent& source) {
    const auto* other = As<TStatusPanel>(&source);
    if (other == nullptr) {
        // Any other source is left to the collection item's own Assign.
        TCollectionItem::Assign(source);
        return;
    }
    text_ = other->text_;
    width_ = other->width_;
    alignment_ = other->alignment_;
    bevel_ = other->bevel_;
    style_ = other->style_;
}

KVC_REGISTER_CLASS(TStatusPanels) {}

KVC_REGISTER_CLASS(TStatusBar) {
    c.Publish({"Align", "Color", "Font", "ParentFont", "ParentShowHint", "ShowHint", "Visible"});
    c.Publish({"OnClick"});
    c.Property("AutoHint", &TStatusBar::GetAutoHint, &TStatusBar::SetAutoHint);
    c.Property("Panels", &TStatusBar::GetPanels);
    c.Property("SimplePanel", &TStatusBar::GetSimplePanel, &TStatusBar::SetSimplePanel);
    c.Property("SimpleText", &TStatusBar::GetSimpleText, &TStatusBar::SetSimpleText);
    c.Property("SizeGrip", &TStatusBar::GetSizeGrip, &TStatusBar::SetSizeGrip);
    c.Event("OnDrawPanel", &TStatusBar::OnDrawPanel);
}

TStatusBar::TStatusBar() : panels_(std::make_unique<TStatusPanels>()) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TRect TStatusBar::PanelRect(int index) const {
    TStatusPanel* panel = panels_->Items(index);
    int left = 0;
    for (int i = 0; i < index; ++i) {
        // The left edge is the sum of earlier widths: with widths 50, 80 and 50 in a 300-wide bar,
        // panel 2 spans 130 to 300, whatever its own width.
        left += panels_->Items(i)->GetWidth();
    }
    bool last = index == panels_->Count() - 1;
    int right = last ? GetClientWidth() : left + panel->GetWidth();
    return {left, 0, right, GetClientHeight()};
}

std::string TStatusBar::DisplayText() const {
    if (simplePanel_) {
        return simpleText_;
    }
    std::string text;
    for (int i = 0; i < panels_->Count(); ++i) {
        // Empty texts still get their separator: "A", "" and "C" give "A||C".
        text += (i > 0 ? "|" : "") + panels_->Items(i)->GetText();
    }
    return text;
}

} // namespace kvc
