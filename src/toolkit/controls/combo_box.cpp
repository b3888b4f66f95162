/*
 * Implements TComboBox: the registration of its published members, selection, typing and keyboard
 * navigation. Items live in an owned TStringList. SelectIndex keeps itemIndex_ and text_ together,
 * or MatchText does when the edit part holds typed text. Arrow keys and a typed first character go
 * through ChooseItem and raise OnClick, then OnChange. Typing into the edit part goes through
 * TypeInEdit and raises only OnChange. An ItemIndex read while loading is held in loadedItemIndex_
 * and applied again in Loaded.
 */
#include "toolkit/controls/combo_box.h"

#include "runtime/strings.h"
#include "runtime/utf8.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>
#include <utility>

namespace kvc {

KVC_REGISTER_CLASS(TComboBox) {
    c.Publish({"Anchors", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint",
               "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
    c.Property("DropDownCount", &TComboBox::GetDropDownCount, &TComboBox::SetDropDownCount);
    c.Property("ItemHeight", &TComboBox::GetItemHeight, &TComboBox::SetItemHeight);
    c.Property("Items", &TComboBox::GetItems, &TComboBox::SetItems);
    c.Property("ItemIndex", &TComboBox::GetItemIndex, &TComboBox::SetItemIndex);
    c.Property("MaxLength", &TComboBox::GetMaxLength, &TComboBox::SetMaxLength);
    c.Property("Sorted", &TComboBox::GetSorted, &TComboBox::SetSorted);
    c.Property("Style", &TComboBox::GetStyle, &TComboBox::SetStyle);
    c.Property("Text", &TComboBox::GetText, &TComboBox::SetText);
    c.Event("OnChange", &TComboBox::OnChange);
    c.Event("OnDrawItem", &TComboBox::OnDrawItem);
    c.Event("OnDropDown", &TComboBox::OnDropDown);
    c.Event("OnMeasureItem", &TComboBox::OnMeasureItem);
}

TComboBox::TComboBox() : items_(std::make_unique<TStringList>()) {
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    SetTabStop(true);
}

int TComboBox::GetItemIndex() const {
    // The list can be changed through GetItems without this control seeing it, so an index past
    // the end reads as -1.
    return itemIndex_ < items_->Count() ? itemIndex_ : -1;
}

void TComboBox::SetItemIndex(int index) {
    // Items may not have been read yet, so SelectIndex can fall to -1 now; Loaded tries the
    // remembered index again.
    if (IsLoading()) {
        loadedItemIndex_ = index;
    }
    SelectIndex(index);
}

void TComboBox::SelectIndex(int index) {
    // Negative or too large indexes become -1 with an empty text; e.g. index 5 of 3 items gives -1
    // and "".
    itemIndex_ = index >= 0 && index < items_->Count() ? index : -1;
    text_ = itemIndex_ >= 0 ? (*items_)[itemIndex_] : std::string();
}

void TComboBox::Loaded() {
    TWinControl::Loaded();
    if (loadedItemIndex_) {
        // std::exchange clears the pending index, so a later Loaded does not apply it again.
        SelectIndex(*std::exchange(loadedItemIndex_, std::nullopt));
    }
}

void TComboBox::SetItems(const TStringList& items) {
    // The old text is saved before the items are replaced. With an edit part it is kept and the
    // index is recomputed; otherwise the item of that text is chosen, or none.
    std::string text = text_;
    *items_ = items;
    if (HasEditPart()) {
        text_ = text;
        MatchText();
    } else {
        SelectIndex(items_->IndexOf(text));
    }
}

void TComboBox::SetText(const std::string& text) {
    if (HasEditPart()) {
        text_ = text;
        MatchText();
    } else {
        SelectIndex(items_->IndexOf(text));
    }
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    // A list-only style drops typed text: the text becomes the chosen item's text, or empty.
    if (!HasEditPart()) {
        SelectIndex(GetItemIndex());
    }
}

void TComboBox::MatchText() {
    itemIndex_ = items_->IndexOf(text_);
}

void TComboBox::SetDroppedDown(bool value) {
    if (value == droppedDown_) {
        return;
    }
    droppedDown_ = value;
    if (value) {
        OnDropDown(this);
    }
}

void TComboBox::ChooseItem(int index) {
    if (index < 0 || index >= items_->Count()) {
        // Only real items can be chosen; any other index throws before anything changes.
        throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
    }
    SelectIndex(index);
    textSelected_ = true;
    // OnClick may free the combo box; the guard keeps OnChange from running on a freed control.
    TDestroyGuard guard(*this);
    TWinControl::Click();
    if (guard.Alive()) {
        OnChange(this);
    }
}

bool TComboBox::WantsKey(Word key, TShiftState) const {
    // Left and Right stay with the control only when there is an edit part to move the caret in.
    return key == VK_UP || key == VK_DOWN || (HasEditPart() && (key == VK_LEFT || key == VK_RIGHT));
}

void TComboBox::DoEnter() {
    // Entering marks the whole text as selected, so the first typed character replaces it (see
    // TypeInEdit).
    textSelected_ = true;
    TWinControl::DoEnter();
}

int TComboBox::FindByFirstChar(char32_t ch) const {
    int count = items_->Count();
    // Upper-casing both sides makes the match ignore case.
    std::string wanted = AnsiUpperCase(ToUtf8(std::u32string(1, ch)));
    for (int step = 1; step <= count; ++step) {
        // The search starts after the chosen item and wraps. With 4 items and ItemIndex 2, steps
        // 1..4 visit 3, 0, 1, 2; with no choice (-1) they visit 0..3. With no items the loop does
        // not run and no modulo by zero happens.
        int i = (GetItemIndex() + step + count) % count;
        std::u32string item = ToUtf32((*items_)[i]);
        if (!item.empty() && AnsiUpperCase(ToUtf8(item.substr(0, 1))) == wanted) {
            return i;
        }
    }
    return -1;
}

void TComboBox::KeyDown(Word& key, TShiftState shift) {
    // F4 or Alt+Down toggles the drop-down list and skips the arrow handling.
    if (key == VK_F4 || (key == VK_DOWN && shift.Contains(ssAlt))) {
        SetDroppedDown(!droppedDown_);
        return;
    }
    int count = items_->Count();
    if ((key == VK_UP || key == VK_DOWN) && count > 0) {
        int index = GetItemIndex();
        // The move is clamped at the ends, so Down on the last item raises nothing. With no choice
        // (-1), both Up and Down choose item 0.
        int next = key == VK_DOWN ? std::min(index + 1, count - 1) : std::max(index - 1, 0);
        if (next != index) {
            ChooseItem(next);
        }
    }
}

void TComboBox::TypeInEdit(char32_t ch) {
    // A selected text is replaced, so editing starts from empty; otherwise the character edits the
    // current text.
    std::u32string chars = textSelected_ ? std::u32string() : ToUtf32(text_);
    textSelected_ = false;
    // Character 8 removes the last character. Any other character is appended unless a MaxLength
    // above 0 is reached, counted in characters.
    if (ch == 8) {
        if (!chars.empty()) {
            chars.pop_back();
        }
    } else if (maxLength_ <= 0 || int(chars.size()) < maxLength_) {
        chars.push_back(ch);
    }
    std::string text = ToUtf8(chars);
    // OnChange is raised only on a real change; e.g. character 8 on an empty, unselected text
    // raises nothing.
    if (text != text_) {
        text_ = std::move(text);
        MatchText();
        OnChange(this);
    }
}

void TComboBox::KeyPress(char32_t& ch) {
    // These three control characters are ignored here.
    if (ch == 13 || ch == 27 || ch == 9) {
        return;
    }
    if (HasEditPart()) {
        // Other characters below 32 are dropped.
        if (ch == 8 || ch >= 32) {
            TypeInEdit(ch);
        }
        return;
    }
    if (ch >= 32) {
        // In a list-only style, a printable character chooses the next item starting with it, as a
        // choice by the user.
        if (int index = FindByFirstChar(ch); index >= 0) {
            ChooseItem(index);
        }
    }
}

} // namespace kvc
