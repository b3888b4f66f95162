/*
 * Puts two buttons over the glyph library. TGSpeedButton turns a number into a picture by asking
 * the library for it, and TF2Button adds a bound input control that it sits beside and sends
 * lookup requests for. The link to that control is kept with free notifications, so the button
 * drops a control that is destroyed. Realign places the button from the control's bounds whenever
 * the link, the gap or the alignment flag changes. A lookup is a SendMessage to the owner's window
 * with the control's address in lParam, so it waits until the form has handled it.
 */
#include "controls/glyph_buttons.h"

#include "controls/glyph_library.h"
#include "runtime/strings.h"
#include "toolkit/application.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/dialogs.h"

namespace kvc::controls {

void SendLookupRequest(TWinControl& control) {
    auto* owner = As<TWinControl>(control.Owner());
    if (owner == nullptr) {
        return;
    }
    SendMessage(owner->Handle(), WM_F2LOOKUP, 0, reinterpret_cast<LPARAM>(&control));
}

KVC_REGISTER_CLASS(TGSpeedButton) {
    c.Property("GlyphIndex", &TGSpeedButton::GetGlyphIndex, &TGSpeedButton::SetGlyphIndex);
}

void TGSpeedButton::SetGlyphIndex(int index) {
    if (index == glyphIndex_) {
        return;
    }
    glyphIndex_ = index;
    // Until a picture is loaded the number stands in for it.
    SetCaption(IntToStr(index));
    try {
        TGlyphData picture;
        std::optional<TGlyphSize> size;
        // Numbers of 0 or below, or above the library's maximum, set an empty picture.
        if (index > 0 && index <= GetMaxBmpID()) {
            size = LoadBmp(picture, index);
        }
        // A number the library does not hold leaves no stale picture behind.
        SetGlyph(&picture);
        if (size) {
            SetCaption("");
            // The image count comes from the shape: a 64 x 32 picture gives 2; a zero height gives
            // 1.
            SetNumGlyphs(size->height > 0 ? size->width / size->height : 1);
        }
    } catch (const std::exception&) {
        MessageDlg("读取 BMP 发生错误", mtError, {mbOK});
    }
    Invalidate();
}

KVC_REGISTER_CLASS(TF2Button) {
    c.Property("AutoAlign", &TF2Button::GetAutoAlign, &TF2Button::SetAutoAlign);
    c.Property("F2Control", &TF2Button::GetF2Control, &TF2Button::SetF2Control);
    c.Property("Gap", &TF2Button::GetGap, &TF2Button::SetGap);
}

TF2Button::TF2Button() {
    SetFlat(true);
    SetGlyphIndex(8);
}

void TF2Button::SetAutoAlign(bool value) {
    autoAlign_ = value;
    Realign();
}

void TF2Button::SetGap(std::uint8_t value) {
    if (value == gap_) {
        return;
    }
    gap_ = value;
    Realign();
}

bool TF2Button::ServedByAnother(const TWinControl* control) const {
    const TWinControl* parent = Parent();
    if (parent == nullptr) {
        return false;
    }
    for (int i = 0; i < parent->ComponentCount(); ++i) {
        auto* other = As<TF2Button>(parent->Components(i));
        if (other != nullptr && other != this && other->f2Control_ == control) {
            return true;
        }
    }
    return false;
}

void TF2Button::SetF2Control(TWinControl* control) {
    if (control != nullptr) {
        // The check against other buttons comes before the equality test, so reassigning the same
        // control still runs the scan. Null skips both checks and detaches the button without
        // realigning.
        if (ServedByAnother(control)) {
            MessageDlg("不能同时有两个 F2Button 指到同一个 Edit.", mtError, {mbOK});
            return;
        }
        if (control == f2Control_) {
            return;
        }
    }
    if (f2Control_ != nullptr) {
        // The old control's notification is removed before the new one is registered, so only the
        // current control can clear the link.
        RemoveFreeNotification(f2Control_);
    }
    f2Control_ = control;
    if (control != nullptr) {
        FreeNotification(control);
        Realign();
    }
}

void TF2Button::Realign() {
    if (f2Control_ == nullptr || !autoAlign_) {
        return;
    }
    const TWinControl& c = *f2Control_;
    // For an edit at left 10, width 100, top 20 and height 21 with gap 2, the button gets {112,
    // 20, 21, 21}.
    SetBounds(c.GetLeft() + c.GetWidth() + gap_, c.GetTop(), c.GetHeight(), c.GetHeight());
}

void TF2Button::Click() {
    // The guard covers an OnClick handler that destroys the button; the pointer is read only
    // afterwards.
    TDestroyGuard guard(*this);
    TGSpeedButton::Click();
    if (!guard.Alive() || f2Control_ == nullptr || !f2Control_->GetEnabled()) {
        return;
    }
    TWinControl& control = *f2Control_;
    if (control.CanFocus()) {
        control.SetFocus();
    }
    // The request is sent only when the control actually holds the focus, which SetFocus alone
    // does not ensure.
    if (control.Focused()) {
        SendLookupRequest(control);
    }
}

void TF2Button::Notification(TComponent* component, TOperation operation) {
    TGSpeedButton::Notification(component, operation);
    // The link is cleared without realigning or repainting.
    if (operation == opRemove && component == f2Control_) {
        f2Control_ = nullptr;
    }
}

} // namespace kvc::controls
