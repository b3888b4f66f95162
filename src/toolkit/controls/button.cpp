/*
 * Implements the push button. It starts at 75x25 as a tab stop. Click hands the button's
 * ModalResult to its form before OnClick. DialogKey answers Alt plus the caption's accelerator,
 * Enter and Esc, and a space key press clicks the button.
 */
#include "toolkit/controls/button.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TButton) {
    c.Publish({"Anchors", "Caption", "Enabled", "Font", "ParentFont", "ParentShowHint", "ShowHint",
               "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
               "OnMouseUp"});
    c.Property("Cancel", &TButton::GetCancel, &TButton::SetCancel);
    c.Property("Default", &TButton::GetDefault, &TButton::SetDefault);
    c.Property("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult);
}

TButton::TButton() {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::Click() {
    if (TCustomForm* form = GetParentForm()) {
        // The form receives the modal result before OnClick runs, even when that result is mrNone.
        form->SetModalResult(modalResult_);
    }
    TWinControl::Click();
}

bool TButton::DialogKey(Word key, TShiftState shift) {
    if (!CanFocus()) {
        return false;
    }
    // Alt alone plus the accelerator clicks the button; any other combination of shift keys makes
    // the button decline below.
    if (shift == TShiftState{ssAlt} && IsAccel(key, GetCaption())) {
        Click();
        return true;
    }
    if (!shift.Empty()) {
        return false;
    }
    bool use = false;
    if (key == VK_RETURN) {
        TCustomForm* form = GetParentForm();
        bool buttonFocused = form != nullptr && As<TButton>(form->GetActiveControl()) != nullptr;
        // When another button has the focus, the Default button declines and only the focused
        // button takes Enter.
        use = Focused() || (default_ && !buttonFocused);
    } else if (key == VK_ESCAPE) {
        use = cancel_;
    }
    if (use) {
        Click();
    }
    return use;
}

void TButton::KeyPress(char32_t& ch) {
    if (ch == U' ') {
        Click();
    }
}

} // namespace kvc
