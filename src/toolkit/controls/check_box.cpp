/*
 * Registers TCheckBox for definitions and implements its state. SetState stores a changed state
 * and raises OnClick unless the control is loading. The overridden Click passes
 * NextCheckBoxState's answer to SetState.
 */
#include "toolkit/controls/check_box.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TCheckBox) {
    c.Publish({"Anchors", "Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont",
               "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
               "OnMouseUp"});
    c.Property("Alignment", &TCheckBox::GetAlignment, &TCheckBox::SetAlignment);
    c.Property("AllowGrayed", &TCheckBox::GetAllowGrayed, &TCheckBox::SetAllowGrayed);
    c.Property("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked);
    c.Property("State", &TCheckBox::GetState, &TCheckBox::SetState);
}

TCheckBox::TCheckBox() {
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState state) {
    // Setting the current state again raises nothing.
    if (state == state_) {
        return;
    }
    state_ = state;
    if (!IsLoading()) {
        // This calls the base Click, not the virtual one. TCheckBox::Click would pick another
        // state and call SetState again, without end, because NextCheckBoxState never returns the
        // state it is given.
        TWinControl::Click();
    }
}

TCheckBoxState NextCheckBoxState(TCheckBoxState state, bool allowGrayed) {
    switch (state) {
    case cbUnchecked:
        return allowGrayed ? cbGrayed : cbChecked;
    case cbGrayed:
        return cbChecked;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::Click() {
    SetState(NextCheckBoxState(state_, allowGrayed_));
}

} // namespace kvc
