/*
 * Implements a radio button that keeps its own exclusivity and paints its own caption, and a radio
 * group built from it. Checking goes through SetChecked, which unchecks the TKvRadioButton
 * siblings and, unless clicks are disabled or the control is loading, calls CheckedClick; a plain
 * button raises OnClick there, while a TKvGroupButton reports to its parent TKvRadioGroup instead.
 * The group owns its item list, and every list change runs ItemsChanged, which creates or frees
 * one button per item, copies the captions, re-checks the ItemIndex button and lays the buttons
 * out in columns.
 */
#include "controls/kv_radio.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/paint/classic_painter.h"
#include "toolkit/paint/painter_helpers.h"

#include <algorithm>

namespace kvc::controls {

KVC_REGISTER_CLASS(TKvRadioButton) {
    c.Publish({"Anchors", "Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont",
               "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
               "OnMouseDown", "OnMouseUp"});
    c.Property("Alignment", &TKvRadioButton::GetAlignment, &TKvRadioButton::SetAlignment);
    c.Property("Checked", &TKvRadioButton::GetChecked, &TKvRadioButton::SetChecked);
}

TKvRadioButton::TKvRadioButton() {
    SetBounds(0, 0, 113, 17);
}

// The table is scanned in order and the first upper bound not below the size wins. Example: 9
// points passes 8 and stops at 15, giving 19; 80 gives 39; sizes below 1 or above 80 give 44.
int RadioCaptionOffset(int points) {
    struct Step {
        int upTo;
        int offset;
    };
    static constexpr Step kSteps[] = {{8, 17},  {15, 19}, {17, 20}, {23, 21}, {29, 23},
                                      {35, 25}, {41, 27}, {43, 29}, {60, 31}, {80, 39}};
    if (points < 1) {
        return 44;
    }
    for (const Step& step : kSteps) {
        if (points <= step.upTo) {
            return step.offset;
        }
    }
    return 44;
}

void TKvRadioButton::SetChecked(bool checked) {
    // Setting the current value does nothing, so clicking a checked button raises no second
    // OnClick.
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    // Only the checked button is a tab stop.
    SetTabStop(checked);
    Invalidate();
    if (!checked) {
        return;
    }
    // Each sibling is unchecked through SetChecked(false), which returns before reaching this
    // call, so there is no recursion.
    TurnSiblingsOff();
    if (!clicksDisabled_ && !IsLoading()) {
        CheckedClick();
    }
}

void TKvRadioButton::SetAlignment(TAlignment value) {
    alignment_ = value;
    Invalidate();
}

void TKvRadioButton::TurnSiblingsOff() {
    if (Parent() == nullptr) {
        return;
    }
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        // As yields null for controls of other classes, and those are skipped.
        auto* sibling = As<TKvRadioButton>(Parent()->Controls(i));
        if (sibling != nullptr && sibling != this) {
            sibling->SetChecked(false);
        }
    }
}

void TKvRadioButton::CheckedClick() {
    // Click is overridden to check the button, so the toolkit's click, and with it OnClick, is
    // reached only from here.
    inherited::Click();
}

void TKvRadioButton::Click() {
    SetChecked(true);
}

void TKvRadioButton::EnabledChanged() {
    inherited::EnabledChanged();
    Invalidate();
}

namespace {

// The classic radio button, then the caption area painted again by the
// control: from the offset for its font size, in its own font.
void PaintKvRadioButton(TControl& control, TCanvas& canvas) {
    using painting::Fill;
    // The painter is registered for this class only, which is what the static cast relies on.
    auto& radio = static_cast<TKvRadioButton&>(control);
    TRect r = painting::Bounds(radio);
    bool enabled = radio.IsEnabledInParents();
    // taRightJustify puts the glyph at the left and the caption to its right.
    bool glyphLeft = radio.GetAlignment() == taRightJustify;
    Fill(canvas, r, radio.GetColor());
    constexpr int kDot = 12;
    classic::RadioButton(canvas, {glyphLeft ? 0 : r.Right - kDot, (r.Height() - kDot) / 2},
                         radio.GetChecked(), enabled);

    // Example: a 9-point font gives an offset of 19, so with the glyph at the left the caption
    // starts 19 pixels in.
    int offset = RadioCaptionOffset(radio.GetFont()->GetSize());
    // With the glyph at the right the caption area is mirrored.
    TRect area = glyphLeft ? TRect{offset - 4, r.Top - 4, r.Right + 4, r.Bottom + 4}
                           : TRect{r.Left - 4, r.Top - 4, r.Right - offset + 4, r.Bottom + 4};
    Fill(canvas, area, radio.GetColor());
    TRect text = glyphLeft ? TRect{offset, r.Top, r.Right, r.Bottom}
                           : TRect{r.Left, r.Top, r.Right - offset, r.Bottom};
    classic::Text(canvas, radio.GetCaption(), text, DT_SINGLELINE | DT_VCENTER, enabled);
    if (painting::HasFocus(radio)) {
        TRect extent = text;
        // DT_CALCRECT only measures, shrinking extent to the caption's text size.
        canvas.DrawText(radio.GetCaption(), extent, DT_SINGLELINE | DT_CALCRECT);
        // The focus rectangle is centred like the DT_VCENTER text, drawn one pixel around it and
        // clipped to the control's bounds.
        int top = text.Top + (text.Height() - extent.Height()) / 2;
        classic::FocusRect(canvas,
                           IntersectRect({text.Left - 1, top - 1, text.Left + extent.Width() + 1,
                                          top + extent.Height() + 1},
                                         r));
    }
}

// The call runs during static initialisation; the constant exists only to hold its result.
[[maybe_unused]] const bool kPainterRegistered =
    (RegisterPainter(TKvRadioButton::StaticClassInfo(), &PaintKvRadioButton), true);

} // namespace

KVC_REGISTER_CLASS(TKvGroupButton) {}

TKvRadioGroup* TKvGroupButton::Group() const {
    // Null when the parent is not a TKvRadioGroup; the overrides below then behave as a plain
    // TKvRadioButton, except that no OnClick is raised.
    return As<TKvRadioGroup>(Parent());
}

void TKvGroupButton::CheckedClick() {
    // The button's own OnClick is never raised; with a group, the group records the choice and
    // raises its own click, and without one nothing happens.
    if (TKvRadioGroup* group = Group()) {
        group->ButtonChosen(*this);
    }
}

void TKvGroupButton::KeyDown(Word& key, TShiftState shift) {
    if (TKvRadioGroup* group = Group()) {
        group->ButtonKeyDown(key, shift);
    }
    // The button's own handling runs even when the group's handlers cleared the key.
    TKvRadioButton::KeyDown(key, shift);
}

void TKvGroupButton::KeyPress(char32_t& ch) {
    if (TKvRadioGroup* group = Group()) {
        group->ButtonKeyPress(ch);
    }
    // A character the group's handlers cleared to 0 does not reach the button.
    if (ch != 0) {
        TKvRadioButton::KeyPress(ch);
    }
}

KVC_REGISTER_CLASS(TKvRadioGroup) {
    c.Publish({"OnClick"});
    c.Property("Columns", &TKvRadioGroup::GetColumns, &TKvRadioGroup::SetColumns);
    c.Property("ItemIndex", &TKvRadioGroup::GetItemIndex, &TKvRadioGroup::SetItemIndex);
    c.Property("Items", &TKvRadioGroup::GetItems, &TKvRadioGroup::SetItems);
}

TKvRadioGroup::TKvRadioGroup() : items_(std::make_unique<TStringList>()) {
    // A language file or the code converter changes the items in place.
    items_->OnChange = [this] { ItemsChanged(); };
    SetBounds(0, 0, 185, 105);
}

TKvRadioGroup::~TKvRadioGroup() = default;

void TKvRadioGroup::SetColumns(int value) {
    // Example: 0 becomes 1 and 20 becomes 16; an unchanged value skips the re-layout.
    value = std::clamp(value, 1, 16);
    if (value == columns_) {
        return;
    }
    columns_ = value;
    ArrangeButtons();
}

void TKvRadioGroup::SetItems(const TStringList& items) {
    *items_ = items; // a change: ItemsChanged
}

void TKvRadioGroup::ItemsChanged() {
    // While loading the index is kept as read; otherwise only the upper bound is enforced.
    // Example: index 5 with 3 items becomes 2; with no items it becomes -1.
    if (!IsLoading()) {
        itemIndex_ = std::min(itemIndex_, items_->Count() - 1);
    }
    UpdateButtons();
}

void TKvRadioGroup::SetItemIndex(int value) {
    if (IsLoading()) {
        // The items may not have been read yet.
        itemIndex_ = value;
        return;
    }
    // Example: -7 becomes -1, and 9 with 4 items becomes 3.
    value = std::clamp(value, -1, items_->Count() - 1);
    if (value == itemIndex_) {
        return;
    }
    // The buttons may lag behind the items, so the index is checked against the buttons as well.
    if (itemIndex_ >= 0 && itemIndex_ < ButtonCount()) {
        Buttons(itemIndex_)->SetChecked(false);
    }
    itemIndex_ = value;
    CheckItemButton();
}

void TKvRadioGroup::CheckItemButton() {
    if (itemIndex_ < 0 || itemIndex_ >= ButtonCount()) {
        return;
    }
    TKvGroupButton* button = Buttons(itemIndex_);
    // Clicks are disabled around the check so an ItemIndex change raises no OnClick; checking
    // still unchecks the other buttons through TurnSiblingsOff.
    button->SetClicksDisabled(true);
    button->SetChecked(true);
    button->SetClicksDisabled(false);
}

void TKvRadioGroup::UpdateButtons() {
    // Freeing the button leads to its removal notification, whose handler erases it from buttons_;
    // that is what shortens the vector and ends this loop.
    while (ButtonCount() > items_->Count()) {
        buttons_.back()->Free();
    }
    while (ButtonCount() < items_->Count()) {
        TKvGroupButton* button = Create<TKvGroupButton>(this);
        // New buttons stay hidden until ArrangeButtons places them, which it skips while loading.
        button->SetVisible(false);
        button->SetEnabled(GetEnabled());
        button->SetParent(this);
        buttons_.push_back(button);
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        Buttons(i)->SetCaption((*items_)[i]);
    }
    CheckItemButton();
    ArrangeButtons();
}

void TKvRadioGroup::ArrangeButtons() {
    // With no buttons there would be zero rows to divide by; during loading the layout waits for
    // Loaded.
    if (buttons_.empty() || IsLoading()) {
        return;
    }
    TBitmap bitmap(1, 1);
    TCanvas canvas(bitmap);
    canvas.Font.Assign(*GetFont());
    int textHeight = canvas.TextHeight("0");
    int n = ButtonCount();
    // Buttons fill each column top to bottom. Example: 5 items, 2 columns, group 185x105, text
    // height 13: rows = 3, room = 87, buttonWidth = 87, buttonHeight = 29, topMargin = 14; item 3
    // goes to column 1, row 0, at (95, 14).
    int rows = (n + columns_ - 1) / columns_;
    int room = GetHeight() - textHeight - 5;
    int buttonWidth = (GetWidth() - 10) / columns_;
    int buttonHeight = room / rows;
    // Half the height left over by the row division is added above the first row.
    int topMargin = (room % rows) / 2 + textHeight + 1;
    for (int i = 0; i < n; ++i) {
        TKvGroupButton* button = Buttons(i);
        button->SetBounds((i / rows) * buttonWidth + 8, (i % rows) * buttonHeight + topMargin,
                          buttonWidth, buttonHeight);
        button->SetVisible(true);
    }
}

void TKvRadioGroup::SetBounds(int left, int top, int width, int height) {
    TGroupBox::SetBounds(left, top, width, height);
    ArrangeButtons();
}

void TKvRadioGroup::Loaded() {
    TGroupBox::Loaded();
    // Here the index is clamped at both ends, since ItemsChanged left it alone during loading.
    itemIndex_ = std::clamp(itemIndex_, -1, items_->Count() - 1);
    CheckItemButton();
    ArrangeButtons();
}

void TKvRadioGroup::FontChanged() {
    TGroupBox::FontChanged();
    ArrangeButtons();
}

void TKvRadioGroup::EnabledChanged() {
    TGroupBox::EnabledChanged();
    for (TKvGroupButton* button : buttons_) {
        button->SetEnabled(GetEnabled());
    }
}

void TKvRadioGroup::Notification(TComponent* component, TOperation operation) {
    TGroupBox::Notification(component, operation);
    if (operation == opRemove) {
        // Only a removed button changes buttons_; any other component matches nothing.
        std::erase(buttons_, component);
    }
}

void TKvRadioGroup::ButtonChosen(TKvGroupButton& button) {
    auto it = std::find(buttons_.begin(), buttons_.end(), &button);
    if (it == buttons_.end()) {
        return;
    }
    // The index is the button's position in buttons_, which follows the item order.
    itemIndex_ = int(it - buttons_.begin());
    Click();
}

void TKvRadioGroup::ButtonKeyDown(Word& key, TShiftState shift) {
    // The group's OnKeyDown sees the group as sender and can clear the key to skip the group's own
    // KeyDown.
    OnKeyDown(this, key, shift);
    if (key != 0) {
        KeyDown(key, shift);
    }
}

void TKvRadioGroup::ButtonKeyPress(char32_t& ch) {
    OnKeyPress(this, ch);
    if (ch != 0) {
        KeyPress(ch);
    }
}

} // namespace kvc::controls
