/*
 * Registers TLabel's published properties and keeps the process-wide measuring hook used for
 * AutoSize. AdjustBounds resizes the label from that hook after load, caption, font, AutoSize and
 * WordWrap changes. The FocusControl pointer is watched through free notification, so Notification
 * clears it when that control is removed. DialogKey hands the focus to it on Alt plus the
 * caption's accelerator.
 */
#include "toolkit/controls/label.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TLabel) {
    c.Publish({"Align", "Anchors", "Caption", "Color", "Enabled", "Font", "ParentColor",
               "ParentFont", "ParentShowHint", "ShowHint", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnMouseDown", "OnMouseUp"});
    c.Property("Alignment", &TLabel::GetAlignment, &TLabel::SetAlignment);
    c.Property("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize);
    c.Property("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl);
    c.Property("Layout", &TLabel::GetLayout, &TLabel::SetLayout);
    c.Property("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar);
    c.Property("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent);
    c.Property("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap);
}

namespace {

TLabelMeasure& LabelMeasure() {
    // Null until SetLabelMeasure installs a function, and while it is null AdjustBounds does
    // nothing.
    static TLabelMeasure measure = nullptr;
    return measure;
}

} // namespace

void SetLabelMeasure(TLabelMeasure measure) {
    LabelMeasure() = measure;
}

TLabel::TLabel() {
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

void TLabel::SetFocusControl(TWinControl* control) {
    if (control == focusControl_) {
        return;
    }
    if (focusControl_ != nullptr) {
        // The old control's notification is dropped and the new one's requested, so Notification
        // only has to follow the current control.
        RemoveFreeNotification(focusControl_);
    }
    focusControl_ = control;
    if (control != nullptr) {
        FreeNotification(control);
    }
}

void TLabel::SetAutoSize(bool value) {
    if (value != autoSize_) {
        autoSize_ = value;
        AdjustBounds();
    }
}

void TLabel::SetWordWrap(bool value) {
    if (value != wordWrap_) {
        wordWrap_ = value;
        AdjustBounds();
        Invalidate();
    }
}

void TLabel::Loaded() {
    TControl::Loaded();
    AdjustBounds();
}

void TLabel::TextChanged() {
    TControl::TextChanged();
    AdjustBounds();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    TLabelMeasure measure = LabelMeasure();
    // While reading, AdjustBounds returns early, and Loaded calls it again once every property is
    // in.
    if (!autoSize_ || measure == nullptr || ComponentState().Contains(csReading)) {
        return;
    }
    TSize extent = measure(*this);
    int left = GetLeft();
    if (alignment_ == taRightJustify) {
        // With left 10, width 65 and a measured width of 40, left becomes 35, so the right edge
        // stays at 75.
        left += GetWidth() - extent.cx;
    }
    SetBounds(left, GetTop(), extent.cx, extent.cy);
}

bool TLabel::DialogKey(Word key, TShiftState shift) {
    // Alt must be the only shift key held; returning true tells the caller the key was used.
    if (shift == TShiftState{ssAlt} && showAccelChar_ && focusControl_ != nullptr &&
        IsAccel(key, GetCaption()) && focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        return true;
    }
    return false;
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) {
        focusControl_ = nullptr;
    }
}

} // namespace kvc
