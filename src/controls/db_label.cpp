/*
 * Keeps a label attached to a focus control. Each setter stores its value and calls Refresh, which
 * first takes the caption from the control's data field and then places the label beside the
 * control. The field is found through the control's class info, so any control class that exposes
 * a readable DataSource object property and a DataField string property works. The check that a
 * control has only one label runs over the components owned by the label's parent, and it runs
 * before the inherited setter stores the control.
 */
#include "controls/db_label.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/data/data_set.h"
#include "toolkit/data/data_source.h"
#include "toolkit/data/fields.h"
#include "toolkit/dialogs.h"

#include <algorithm>

namespace kvc::controls {

KVC_REGISTER_CLASS(TDBLabel) {
    c.Property("AutoAlign", &TDBLabel::GetAutoAlign, &TDBLabel::SetAutoAlign);
    c.Property("AutoCaption", &TDBLabel::GetAutoCaption, &TDBLabel::SetAutoCaption);
    c.Property("FocusControl", &TDBLabel::GetFocusControl, &TDBLabel::SetFocusControl);
    c.Property("Gap", &TDBLabel::GetGap, &TDBLabel::SetGap);
    c.Property("Pos", &TDBLabel::GetPos, &TDBLabel::SetPos);
}

TDBLabel::TDBLabel() {
    SetCaption("挂靠标签");
}

// Only components owned by the parent are scanned, so a label owned by another component is not
// seen. A label without a parent accepts any control.
bool TDBLabel::BelongsToAnother(const TWinControl* control) const {
    const TWinControl* parent = Parent();
    if (parent == nullptr) {
        return false;
    }
    for (int i = 0; i < parent->ComponentCount(); ++i) {
        auto* other = As<TDBLabel>(parent->Components(i));
        if (other != nullptr && other != this && other->GetFocusControl() == control) {
            return true;
        }
    }
    return false;
}

void TDBLabel::SetFocusControl(TWinControl* control) {
    // A refused control returns before the inherited setter, so the previous control stays. Null
    // is always accepted and detaches the label.
    if (control != nullptr && BelongsToAnother(control)) {
        MessageDlg("不能同时有两个 DBLabel 指到同一个 Control.", mtError, {mbOK});
        return;
    }
    TLabel::SetFocusControl(control);
    Refresh();
}

void TDBLabel::SetAutoAlign(bool value) {
    // Unlike Pos and Gap, this setter refreshes even when the value has not changed.
    autoAlign_ = value;
    Refresh();
}

void TDBLabel::SetAutoCaption(bool value) {
    autoCaption_ = value;
    Refresh();
}

void TDBLabel::SetPos(TDBLabelPos value) {
    if (value == pos_) {
        return;
    }
    pos_ = value;
    Refresh();
}

void TDBLabel::SetGap(std::uint8_t value) {
    if (value == gap_) {
        return;
    }
    gap_ = value;
    Refresh();
}

void TDBLabel::Refresh() {
    // The caption is set first because Align reads the label's current width and height; a size
    // that follows the caption is then already in place.
    FetchCaption();
    Align();
}

// Each missing link, such as the flag being off, no control, no such property, or no data set,
// leaves the caption unchanged without an error.
void TDBLabel::FetchCaption() {
    TWinControl* control = GetFocusControl();
    if (!autoCaption_ || control == nullptr) {
        return;
    }
    const TClassInfo& cls = control->ClassType();
    const TPropInfo* sourceProp = cls.FindProperty("DataSource");
    const TPropInfo* fieldProp = cls.FindProperty("DataField");
    if (sourceProp == nullptr || fieldProp == nullptr || !sourceProp->getObject ||
        !fieldProp->getStr) {
        return;
    }
    auto* source = As<TDataSource>(sourceProp->getObject(*control));
    if (source == nullptr || source->GetDataSet() == nullptr) {
        return;
    }
    // A field the data set does not have leaves the caption as it is.
    if (TField* field = source->GetDataSet()->FindField(fieldProp->getStr(*control))) {
        SetCaption(field->GetDisplayLabel());
    }
}

void TDBLabel::Align() {
    const TWinControl* c = GetFocusControl();
    if (!autoAlign_ || c == nullptr) {
        return;
    }
    int width = GetWidth();
    int height = GetHeight();
    // With equal heights the tops line up; otherwise the centres do. For example, a control at top
    // 100 and 21 high with a label 13 high gives 100 + 10 - 6 = 104.
    int besideTop =
        height == c->GetHeight() ? c->GetTop() : c->GetTop() + c->GetHeight() / 2 - height / 2;
    int left = c->GetLeft();
    int top = c->GetTop();
    switch (pos_) {
    case psTop:
        top = c->GetTop() - height - gap_;
        break;
    case psBottom:
        top = c->GetTop() + c->GetHeight() + gap_;
        break;
    case psLeft:
        left = c->GetLeft() - width - gap_;
        top = besideTop;
        break;
    case psRight:
        left = c->GetLeft() + c->GetWidth() + gap_;
        top = besideTop;
        break;
    }
    // Negative places are clamped to 0: a control at left 10 with a 50-wide label and gap 4 gives
    // -44, which becomes 0, so the label then overlaps the control.
    SetBounds(std::max(left, 0), std::max(top, 0), width, height);
}

} // namespace kvc::controls
