/*
 * Implements the labeled edits and the button edit. TLabeledEdit owns a TLabel created in its
 * constructor and re-runs PlaceLabel after every change that can move the edit or change the label
 * (bounds, parent, caption, position, spacing), so the label's origin always comes from
 * AttachedLabelOrigin applied to the edit's current bounds. TKvDBEdit takes its caption from the
 * bound field while the form is designed. TKvBtnDBEdit adds a square speed button that PlaceButton
 * keeps at the edit's right; a click on it either raises OnDialog or focuses the edit and asks for
 * a lookup.
 */
#include "controls/kv_edits.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/data/data_set.h"
#include "toolkit/data/fields.h"

namespace kvc::controls {

// Above and below keep the edit's left edge; left and right centre the label on the edit's height.
// Example: edit from (100,50) to (200,71), label 40x13, spacing 4, lpLeft: besideTop = 50 + (21 -
// 13) / 2 = 54 and x = 100 - 40 - 4 = 56, giving (56, 54).
TPoint AttachedLabelOrigin(const TRect& edit, int labelWidth, int labelHeight,
                           TLabelPosition position, int spacing) {
    int besideTop = edit.Top + (edit.Height() - labelHeight) / 2;
    switch (position) {
    case lpAbove:
        return {edit.Left, edit.Top - labelHeight - spacing};
    case lpBelow:
        return {edit.Left, edit.Bottom + spacing};
    case lpRight:
        return {edit.Right + spacing, besideTop};
    case lpLeft:
        // lpLeft leaves the switch and uses the return below, as would any value outside the four.
        break;
    }
    return {edit.Left - labelWidth - spacing, besideTop};
}

// The label is owned by the edit; the members below check label_ before each use, so they keep
// working once it is empty.
template <class Edit> TLabeledEdit<Edit>::TLabeledEdit() {
    TLabel* label = Create<TLabel>(this);
    label->SetName("EditLabel");
    label->SetCaption("");
    label->SetFocusControl(this);
    label_.Reset(label);
    PlaceLabel();
}

template <class Edit> const std::string& TLabeledEdit<Edit>::GetLabelCaption() const {
    // A function-local static is returned so the reference stays valid when there is no label.
    static const std::string none;
    return label_ ? label_->GetCaption() : none;
}

template <class Edit> void TLabeledEdit<Edit>::SetLabelCaption(const std::string& caption) {
    if (!label_) {
        return;
    }
    label_->SetCaption(caption);
    PlaceLabel();
}

template <class Edit> void TLabeledEdit<Edit>::SetLabelPosition(TLabelPosition value) {
    position_ = value;
    PlaceLabel();
}

template <class Edit> void TLabeledEdit<Edit>::SetLabelSpacing(int value) {
    // A negative value leaves both the spacing and the label's position unchanged.
    if (value < 0) {
        return;
    }
    spacing_ = value;
    PlaceLabel();
}

template <class Edit> void TLabeledEdit<Edit>::SetBounds(int left, int top, int width, int height) {
    // The base call comes first so PlaceLabel reads the new bounds.
    Edit::SetBounds(left, top, width, height);
    PlaceLabel();
}

template <class Edit> void TLabeledEdit<Edit>::SetParent(TWinControl* parent) {
    Edit::SetParent(parent);
    // The label shares the edit's parent, which is what lets PlaceLabel use the edit's bounds as
    // the label's coordinates.
    if (label_) {
        label_->SetParent(parent);
        PlaceLabel();
    }
}

template <class Edit> void TLabeledEdit<Edit>::VisibleChanged() {
    Edit::VisibleChanged();
    if (label_) {
        label_->SetVisible(this->GetVisible());
    }
}

template <class Edit> void TLabeledEdit<Edit>::EnabledChanged() {
    Edit::EnabledChanged();
    if (label_) {
        label_->SetEnabled(this->GetEnabled());
    }
}

template <class Edit> void TLabeledEdit<Edit>::PlaceLabel() {
    TLabel* label = label_.Get();
    if (label == nullptr) {
        return;
    }
    TPoint at = AttachedLabelOrigin(this->BoundsRect(), label->GetWidth(), label->GetHeight(),
                                    position_, spacing_);
    // Only the origin moves; the label keeps the size it already has.
    label->SetBounds(at.X, at.Y, label->GetWidth(), label->GetHeight());
}

// These explicit instantiations match the extern declarations in the header, so other units use
// these two and do not instantiate the template themselves.
template class TLabeledEdit<TEdit>;
template class TLabeledEdit<TDBEdit>;

// Caption here is the attached label's caption, not the edit's text.
KVC_REGISTER_CLASS(TKvEdit) {
    c.Property("Caption", &TKvEdit::GetLabelCaption, &TKvEdit::SetLabelCaption);
    c.Property("LabelPosition", &TKvEdit::GetLabelPosition, &TKvEdit::SetLabelPosition);
    c.Property("LabelSpacing", &TKvEdit::GetLabelSpacing, &TKvEdit::SetLabelSpacing);
}

KVC_REGISTER_CLASS(TKvDBEdit) {
    c.Property("Caption", &TKvDBEdit::GetLabelCaption, &TKvDBEdit::SetLabelCaption);
    c.Property("DataField", &TKvDBEdit::GetDataField, &TKvDBEdit::SetDataField);
    c.Property("LabelPosition", &TKvDBEdit::GetLabelPosition, &TKvDBEdit::SetLabelPosition);
    c.Property("LabelSpacing", &TKvDBEdit::GetLabelSpacing, &TKvDBEdit::SetLabelSpacing);
}

void TKvDBEdit::SetDataField(const std::string& name) {
    TDBEdit::SetDataField(name);
    // The base setter always runs; the caption is only taken at design time, and only when both a
    // data source and its data set exist.
    if (!ComponentState().Contains(csDesigning) || GetDataSource() == nullptr ||
        GetDataSource()->GetDataSet() == nullptr) {
        return;
    }
    // An unknown field name leaves the caption as it was.
    if (TField* field = GetDataSource()->GetDataSet()->FindField(name)) {
        SetLabelCaption(field->GetDisplayLabel());
    }
}

KVC_REGISTER_CLASS(TKvBtnDBEdit) {
    c.Property("ButtonHint", &TKvBtnDBEdit::GetButtonHint, &TKvBtnDBEdit::SetButtonHint);
    c.Property("ButtonSpacing", &TKvBtnDBEdit::GetButtonSpacing, &TKvBtnDBEdit::SetButtonSpacing);
    c.Property("GlyphIndex", &TKvBtnDBEdit::GetGlyphIndex, &TKvBtnDBEdit::SetGlyphIndex);
    c.Event("OnDialog", &TKvBtnDBEdit::OnDialog);
    KVC_METHOD(ButtonClick);
}

TKvBtnDBEdit::TKvBtnDBEdit() {
    TGSpeedButton* button = Create<TGSpeedButton>(this);
    button->SetName("F2Button");
    button->SetFlat(true);
    button->SetGlyphIndex(8);
    // The button's click goes to this edit's ButtonClick.
    button->OnClick = TNotifyEvent::Bind<&TKvBtnDBEdit::ButtonClick>(this);
    button_.Reset(button);
    PlaceButton();
}

void TKvBtnDBEdit::SetButtonSpacing(int value) {
    buttonSpacing_ = value;
    PlaceButton();
}

int TKvBtnDBEdit::GetGlyphIndex() const {
    // With no button the glyph index reads as 0 and the hint as empty.
    return button_ ? button_->GetGlyphIndex() : 0;
}

void TKvBtnDBEdit::SetGlyphIndex(int value) {
    if (button_) {
        button_->SetGlyphIndex(value);
    }
}

const std::string& TKvBtnDBEdit::GetButtonHint() const {
    static const std::string none;
    return button_ ? button_->GetHint() : none;
}

void TKvBtnDBEdit::SetButtonHint(const std::string& hint) {
    if (button_) {
        button_->SetHint(hint);
    }
}

void TKvBtnDBEdit::SetBounds(int left, int top, int width, int height) {
    TKvDBEdit::SetBounds(left, top, width, height);
    PlaceButton();
}

void TKvBtnDBEdit::SetParent(TWinControl* parent) {
    TKvDBEdit::SetParent(parent);
    if (button_) {
        button_->SetParent(parent);
    }
}

void TKvBtnDBEdit::VisibleChanged() {
    TKvDBEdit::VisibleChanged();
    if (button_) {
        button_->SetVisible(GetVisible());
    }
}

void TKvBtnDBEdit::EnabledChanged() {
    TKvDBEdit::EnabledChanged();
    if (button_) {
        button_->SetEnabled(GetEnabled());
    }
}

void TKvBtnDBEdit::PlaceButton() {
    // The button is a square whose side is the edit's height, placed buttonSpacing_ pixels right
    // of the edit. Example: edit left 10, width 120, height 21, spacing 2 gives a 21x21 button at
    // x 132 on the edit's top.
    if (button_) {
        button_->SetBounds(GetLeft() + GetWidth() + buttonSpacing_, GetTop(), GetHeight(),
                           GetHeight());
    }
}

void TKvBtnDBEdit::ButtonClick(TObject*) {
    // An assigned OnDialog replaces the default behaviour entirely.
    if (OnDialog) {
        OnDialog(this);
        return;
    }
    // SetFocus can run handlers that free this edit; the guard lets the code check that before
    // touching it again.
    TDestroyGuard guard(*this);
    if (CanFocus()) {
        SetFocus();
    }
    // The lookup is requested only if the edit still exists and the focus actually landed on it.
    if (guard.Alive() && Focused()) {
        SendLookupRequest(*this);
    }
}

} // namespace kvc::controls
