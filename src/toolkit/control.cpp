/*
 * Implements the base visual control. It registers the control's published and declared properties
 * and events, and it keeps the control's bounds, alignment, visibility, colour, font, hint and
 * text. Attaching a control to a windowed parent inserts it there and pulls down the parent's
 * colour, font and show-hint. Changes to the bounds, visibility or alignment of an aligned control
 * make the parent realign. Each visible change calls Invalidate, which adds a rectangle to the
 * update area of the top-level control in that control's coordinates, and TakeUpdateRect later
 * drains that area. Mouse messages arrive through Perform and WndProc, and MouseDown and MouseUp
 * pair up into Click only if the press survives focus and modal-mode changes.
 */
#include "toolkit/control.h"

#include "toolkit/application.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/form.h"
#include "toolkit/win_control.h"

namespace kvc {

// Builds one function-local map on the first call, pairing each cursor name with its value:
// crDefault is 0 and every other entry is negative.
const TIdentMap& IdentMapOf(TCursor) {
    static const TIdentMap map(
        "TCursor",
        {{"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},      {"crCross", -3},
         {"crIBeam", -4},      {"crSizeNESW", -6}, {"crSizeNS", -7},     {"crSizeNWSE", -8},
         {"crSizeWE", -9},     {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
         {"crNoDrop", -13},    {"crHSplit", -14},  {"crVSplit", -15},    {"crMultiDrag", -16},
         {"crSQLWait", -17},   {"crNo", -18},      {"crAppStart", -19},  {"crHelp", -20},
         {"crHandPoint", -21}, {"crSizeAll", -22}});
    return map;
}

// Only the first "&" that has a following character counts, and "&&" is skipped as a literal
// ampersand. So "Save && &Exit" yields E, and a trailing "&" never matches.
bool IsAccel(Word key, std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        char c = caption[i + 1];
        if (c == '&') {
            ++i;
            continue;
        }
        // Lowercase letters are made uppercase so they compare with virtual-key codes for letters;
        // "&yes" matches key 'Y'.
        if (c >= 'a' && c <= 'z') {
            c = char(c - 32);
        }
        // Going through unsigned char keeps a byte above 127 in the range 128 to 255 instead of
        // sign-extending it into a huge Word.
        return Word(static_cast<unsigned char>(c)) == key;
    }
    return false;
}

KVC_REGISTER_CLASS(TControl) {
    c.Property("Left", &TControl::GetLeft, &TControl::SetLeft);
    c.Property("Top", &TControl::GetTop, &TControl::SetTop);
    c.Property("Width", &TControl::GetWidth, &TControl::SetWidth);
    c.Property("Height", &TControl::GetHeight, &TControl::SetHeight);
    c.Property("Cursor", &TControl::GetCursor, &TControl::SetCursor);
    c.Property("Hint", &TControl::GetHint, &TControl::SetHint);
    // Declared once; each kind of control publishes the ones it shows.
    c.Declare("Align", &TControl::GetAlign, &TControl::SetAlign);
    c.Declare("Anchors", &TControl::GetAnchors, &TControl::SetAnchors);
    c.Declare("Caption", &TControl::GetCaption, &TControl::SetCaption);
    c.Declare("Color", &TControl::GetColor, &TControl::SetColor);
    c.Declare("Enabled", &TControl::GetEnabled, &TControl::SetEnabled);
    c.Declare("Font", &TControl::GetFont, &TControl::SetFont);
    c.Declare("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor);
    c.Declare("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont);
    c.Declare("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint);
    c.Declare("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint);
    c.Declare("Visible", &TControl::GetVisible, &TControl::SetVisible);
    // Events follow the same declare-then-publish scheme; TButton publishes OnClick, OnMouseDown
    // and OnMouseUp by name.
    c.DeclareEvent("OnClick", &TControl::OnClick);
    c.DeclareEvent("OnDblClick", &TControl::OnDblClick);
    c.DeclareEvent("OnMouseDown", &TControl::OnMouseDown);
    c.DeclareEvent("OnMouseMove", &TControl::OnMouseMove);
    c.DeclareEvent("OnMouseUp", &TControl::OnMouseUp);
    c.DeclareEvent("OnResize", &TControl::OnResize);
}

TControl::TControl() : font_(std::make_unique<TFont>()) {
    // Every font edit, including one made through GetFont(), reaches FontChanged, which repaints
    // and drops ParentFont.
    font_->OnChange = [this] { FontChanged(); };
}

// Walks to the root and returns it only if it is a form, so a control whose root is not a form
// gets null.
TCustomForm* TControl::GetParentForm() const {
    const TControl* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return const_cast<TCustomForm*>(As<TCustomForm>(top));
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) {
        return;
    }
    // Only a windowed control can have children, so only it can form a cycle; the proposed parent
    // must not be this control or one of its descendants.
    if (parent != nullptr && IsWindowed() &&
        static_cast<const TWinControl*>(this)->ContainsControl(parent)) {
        throw EInvalidOperation("A control cannot have itself or a child as its parent");
    }
    if (parent_ != nullptr) {
        // The form is looked up while the control is still attached, because after RemoveControl
        // the parent walk could no longer reach it.
        if (TCustomForm* form = GetParentForm(); form != nullptr && form != this) {
            form->DefocusControl(this, true);
        }
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->InsertControl(this);
        // Inherited font, colour and show-hint are refreshed only after parent_ is set, since each
        // of them reads parent_.
        ParentFontChanged();
        ParentColorChanged();
        ParentShowHintChanged();
        if (align_ != alNone) {
            parent_->AlignControls();
        }
    }
}

void TControl::SetParentComponent(TComponent* parent) {
    // A streamed parent that is not windowed is ignored, and the current parent stays.
    if (auto* win = As<TWinControl>(parent)) {
        SetParent(win);
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) {
        return;
    }
    // Taken before the fields are overwritten.
    bool resized = width != width_ || height != height_;
    // Invalidating both before and after the change marks the old and the new areas. A 10x10
    // control moved from (0,0) to (20,0) marks both squares.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
    if (parent_ != nullptr && align_ != alNone) {
        parent_->AlignControls();
    }
    // OnResize fires only for a size change, and never while loading.
    if (resized && !IsLoading()) {
        Resize();
    }
}

void TControl::Resize() {
    TDestroyGuard guard(*this);
    OnResize(this);
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) {
        return;
    }
    align_ = align;
    if (parent_ != nullptr) {
        parent_->AlignControls();
    }
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    Invalidate();
    // Hiding a control must not leave the focus on it, so the form moves the focus away; showing a
    // control needs no focus change.
    if (!visible && parent_ != nullptr) {
        if (TCustomForm* form = GetParentForm()) {
            form->DefocusControl(this, false);
        }
    }
    VisibleChanged();
    if (parent_ != nullptr && align_ != alNone) {
        parent_->AlignControls();
    }
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Invalidate();
    if (!enabled && parent_ != nullptr) {
        if (TCustomForm* form = GetParentForm()) {
            form->DefocusControl(this, false);
        }
    }
    EnabledChanged();
}

bool TControl::IsShowing() const {
    // Any hidden ancestor hides the control, so a visible button on a hidden panel answers false.
    for (const TControl* c = this; c != nullptr; c = c->parent_) {
        if (!c->visible_) {
            return false;
        }
    }
    return true;
}

bool TControl::IsEnabledInParents() const {
    for (const TControl* c = this; c != nullptr; c = c->parent_) {
        if (!c->enabled_) {
            return false;
        }
    }
    return true;
}

void TControl::SetColor(TColor color) {
    // Any explicit assignment detaches the control from the parent's colour, even when the value
    // is unchanged.
    parentColor_ = false;
    if (color != color_) {
        color_ = color;
        ColorChanged();
    }
}

void TControl::SetParentColor(bool value) {
    parentColor_ = value;
    ParentColorChanged();
}

void TControl::ParentColorChanged() {
    // ColorChanged, and so the repaint, runs only when the inherited colour actually differs.
    if (parentColor_ && parent_ != nullptr && parent_->color_ != color_) {
        color_ = parent_->color_;
        ColorChanged();
    }
}

void TControl::ColorChanged() {
    Invalidate();
}

void TControl::SetFont(TFont* font) {
    // A null argument is ignored. Otherwise the values are copied into the control's own font and
    // the caller keeps its object.
    if (font != nullptr) {
        font_->Assign(*font);
    }
}

void TControl::SetParentFont(bool value) {
    parentFont_ = value;
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (parentFont_ && parent_ != nullptr) {
        ApplyParentFont();
    }
}

void TControl::ApplyParentFont() {
    // The flag tells FontChanged that this edit is inheritance, so ParentFont stays on; without
    // it, inheriting the font would switch inheritance off.
    updatingFont_ = true;
    font_->Assign(*parent_->font_);
    updatingFont_ = false;
}

void TControl::FontChanged() {
    Invalidate();
    if (!updatingFont_) {
        parentFont_ = false;
    }
}

void TControl::SetShowHint(bool value) {
    // An explicit value detaches the control from the parent, as SetColor does.
    parentShowHint_ = false;
    showHint_ = value;
    if (IsWindowed()) {
        static_cast<TWinControl*>(this)->ChildShowHintChanged();
    }
}

void TControl::SetParentShowHint(bool value) {
    parentShowHint_ = value;
    ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
    if (parentShowHint_ && parent_ != nullptr) {
        // The value is copied without comparing, so windowed children are told again even when
        // nothing changed.
        showHint_ = parent_->showHint_;
        if (IsWindowed()) {
            static_cast<TWinControl*>(this)->ChildShowHintChanged();
        }
    }
}

void TControl::SetText(const std::string& text) {
    if (text != text_) {
        text_ = text;
        Invalidate();
        TextChanged();
    }
}

void TControl::Invalidate() {
    // Child bounds are in the parent's window coordinates, except that a
    // form's children sit in its client area, inside the frame and caption.
    TRect r = BoundsRect();
    // A root control's left and top place it on the screen and not inside any window, so it marks
    // its whole area starting at 0,0.
    if (parent_ == nullptr) {
        r = {0, 0, width_, height_};
    }
    TControl* top = this;
    for (TControl* p = parent_; p != nullptr; p = p->parent_) {
        if (p->Is<TCustomForm>()) {
            TRect client = p->ClientRect();
            // The frame is taken as equal on the left, right and bottom, and whatever height
            // remains is the caption. For a 400x300 form with a 392x270 client area, frame = 4 and
            // caption = 300 - 270 - 8 = 22, so a child at (10,10,60,35) is marked at
            // (14,36,64,61).
            int frame = (p->width_ - client.Width()) / 2;
            int caption = p->height_ - client.Height() - 2 * frame;
            r = OffsetRect(r, frame, frame + caption);
        }
        // The root's own position is never added, so the final rectangle stays in the top-level
        // window's coordinates.
        if (p->parent_ != nullptr) {
            r = OffsetRect(r, p->left_, p->top_);
        }
        top = p;
    }
    // A zero-sized control adds nothing to the update area.
    if (!IsRectEmpty(r)) {
        top->updateRect_ = UnionRect(top->updateRect_, r);
    }
}

TRect TControl::TakeUpdateRect() {
    // Reading the area empties it, so NeedsRepaint answers false until the next Invalidate.
    TRect r = updateRect_;
    updateRect_ = {};
    return r;
}

LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam) {
    // Result starts at 0, and WndProc or an override may set it before it is returned.
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message) {
    // The low 16 bits of LParam hold x and the high 16 bits hold y. Each goes through int16_t so
    // positions left of or above the control come out negative: a low word of 0xFFFE gives x = -2.
    auto x = int(std::int16_t(message.LParam & 0xFFFF));
    auto y = int(std::int16_t((message.LParam >> 16) & 0xFFFF));
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        MouseDown(mbLeft, {}, x, y);
        break;
    case WM_LBUTTONUP:
        MouseUp(mbLeft, {}, x, y);
        break;
    default:
        break;
    }
}

void TControl::Click() {
    // The base action is only the event; overrides run their own action first.
    OnClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TDestroyGuard guard(*this);
    if (button == mbLeft) {
        mouseDown_ = true;
        // Records the application's mode serial. MouseUp clicks only if the serial is unchanged,
        // so a modal window that appears between the press and the release cancels the click.
        pressSerial_ = Application().ModeSerial();
        Invalidate(); // a held button looks pressed
        if (IsWindowed()) {
            auto* win = static_cast<TWinControl*>(this);
            if (win->CanFocus() && !win->Focused()) {
                TCustomForm* form = win->GetParentForm();
                TWinControl* before = form->FocusedControl();
                win->SetFocus();
                // SetFocus may run handlers that destroy this control, so nothing is touched after
                // that unless the guard says the control is still alive.
                if (!guard.Alive()) {
                    return;
                }
                // The control left took the focus back: the press ends as it
                // does when a pressed button loses the focus.
                if (form->FocusedControl() == before && before != win) {
                    mouseDown_ = false;
                }
            }
        }
    }
    // OnMouseDown is raised even when the press was cancelled.
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TDestroyGuard guard(*this);
    // Computed before mouseDown_ is cleared. A click needs a left press on this control under the
    // same mode serial.
    bool pressed = button == mbLeft && mouseDown_ && pressSerial_ == Application().ModeSerial();
    if (button == mbLeft) {
        mouseDown_ = false;
        Invalidate();
    }
    if (pressed && IsShowing() && IsEnabledInParents()) {
        Click();
        // Click may close the form or destroy the control, so OnMouseUp is skipped if the control
        // is gone.
        if (!guard.Alive()) {
            return;
        }
    }
    OnMouseUp(this, button, shift, x, y);
}

bool TControl::DialogKey(Word, TShiftState) {
    return false;
}

void TControl::ShowingChanged(bool) {}

void TControl::Loaded() {
    TComponent::Loaded();
}

void TControl::BeforeDestruction() {
    TComponent::BeforeDestruction();
    // Detaching here defocuses the control and removes it from the parent's list before
    // destruction goes on.
    SetParent(nullptr);
}

} // namespace kvc
