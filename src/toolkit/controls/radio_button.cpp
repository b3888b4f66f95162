/*
 * Publishes TRadioButton and keeps one checked button among the radio buttons that share a parent,
 * with the tab stop following the checked state.
 */
#include "toolkit/controls/radio_button.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TRadioButton) {
    c.Publish({"Anchors", "Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont",
               "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
               "OnMouseDown", "OnMouseUp"});
    c.Property("Alignment", &TRadioButton::GetAlignment, &TRadioButton::SetAlignment);
    c.Property("Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked);
}

TRadioButton::TRadioButton() {
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    // Only a checked button is a tab stop, for either direction of change.
    SetTabStop(checked);
    if (!checked) {
        return;
    }
    // Siblings are unchecked before OnClick, so a handler sees the final group state.
    TurnSiblingsOff();
    // Values set while streaming raise no OnClick.
    if (!IsLoading()) {
        TWinControl::Click();
    }
}

void TRadioButton::TurnSiblingsOff() {
    if (Parent() == nullptr) {
        return;
    }
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* sibling = As<TRadioButton>(Parent()->Controls(i));
        // Fields are set directly, so siblings raise no events and do not recurse into their own
        // SetChecked.
        if (sibling != nullptr && sibling != this && sibling->checked_) {
            sibling->checked_ = false;
            sibling->SetTabStop(false);
        }
    }
}

void TRadioButton::Click() {
    // On a checked button SetChecked returns at once, so no OnClick follows.
    SetChecked(true);
}

} // namespace kvc
