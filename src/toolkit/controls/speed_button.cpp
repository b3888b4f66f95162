/*
 * Publishes TSpeedButton and keeps the buttons that share a parent and a nonzero GroupIndex in
 * step. GroupMembers collects the other buttons of the group; UpdateExclusive writes their fields
 * directly, so they raise nothing and do not recurse. SetDown, SetGroupIndex and SetAllowAllUp
 * call UpdateExclusive, and Click toggles through SetDown before raising OnClick.
 */
#include "toolkit/controls/speed_button.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/win_control.h"

namespace kvc {

KVC_REGISTER_CLASS(TSpeedButton) {
    c.Publish({"Anchors", "Caption", "Enabled", "Font", "ParentFont", "ParentShowHint", "ShowHint",
               "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnMouseDown", "OnMouseUp"});
    c.Property("AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp);
    c.Property("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown);
    c.Property("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat);
    c.Property("Glyph", &TSpeedButton::GetGlyph, &TSpeedButton::SetGlyph);
    c.Property("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex);
    c.Property("Layout", &TSpeedButton::GetLayout, &TSpeedButton::SetLayout);
    c.Property("Margin", &TSpeedButton::GetMargin, &TSpeedButton::SetMargin);
    c.Property("NumGlyphs", &TSpeedButton::GetNumGlyphs, &TSpeedButton::SetNumGlyphs);
    c.Property("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing);
    c.Property("Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent);
}

TSpeedButton::TSpeedButton() {
    SetBounds(0, 0, 23, 22);
}

std::vector<TSpeedButton*> TSpeedButton::GroupMembers() const {
    std::vector<TSpeedButton*> members;
    // Group 0 means no group, so the list is empty.
    if (groupIndex_ == 0 || Parent() == nullptr) {
        return members;
    }
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = As<TSpeedButton>(Parent()->Controls(i));
        if (other != nullptr && other != this && other->groupIndex_ == groupIndex_) {
            members.push_back(other);
        }
    }
    return members;
}

void TSpeedButton::UpdateExclusive() {
    for (TSpeedButton* other : GroupMembers()) {
        // Members are released only while this one is down, but every member takes this AllowAllUp
        // so the group shares one setting.
        if (down_) {
            other->down_ = false;
        }
        other->allowAllUp_ = allowAllUp_;
    }
}

void TSpeedButton::SetGroupIndex(int value) {
    if (value != groupIndex_) {
        // Joining a group while down releases that group's other members.
        groupIndex_ = value;
        UpdateExclusive();
    }
}

void TSpeedButton::SetDown(bool value) {
    if (groupIndex_ == 0) {
        // A button outside any group cannot go down.
        value = false;
    }
    // A down button refuses to come up unless AllowAllUp: with group 1 and A down,
    // A.SetDown(false) does nothing while B.SetDown(true) releases A.
    if (value == down_ || (down_ && !allowAllUp_)) {
        return;
    }
    down_ = value;
    if (value) {
        UpdateExclusive();
    }
}

void TSpeedButton::SetAllowAllUp(bool value) {
    if (value != allowAllUp_) {
        allowAllUp_ = value;
        UpdateExclusive();
    }
}

void TSpeedButton::Click() {
    if (groupIndex_ != 0) {
        // Toggles under SetDown's rules; OnClick follows even when the toggle is refused.
        SetDown(!down_);
    }
    TControl::Click();
}

} // namespace kvc
