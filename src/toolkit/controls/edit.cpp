/*
 * Implements TCustomEdit and registers it and TEdit. The text is kept as UTF-8 in text_, while
 * selStart_ and selLength_ count characters, so each edit converts to UTF-32, works there and
 * converts back. Typing and Delete go through Replace, which puts the caret after the new text and
 * calls the virtual Change only on a real change. SetText replaces the whole text, clears Modified
 * and clamps the selection to the new length.
 */
#include "toolkit/controls/edit.h"

#include "runtime/strings.h"
#include "runtime/utf8.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TCustomEdit) {
    c.Publish({"Align", "Anchors", "Color", "Enabled", "Font", "ParentColor", "ParentFont",
               "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
               "OnMouseDown", "OnMouseUp"});
    c.Property("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect);
    c.Property("CharCase", &TCustomEdit::GetCharCase, &TCustomEdit::SetCharCase);
    c.Property("ImeName", &TCustomEdit::GetImeName, &TCustomEdit::SetImeName);
    c.Property("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength);
    c.Property("PasswordChar", &TCustomEdit::GetPasswordChar, &TCustomEdit::SetPasswordChar);
    c.Property("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly);
    c.Property("Text", &TCustomEdit::GetText, &TCustomEdit::SetText);
    c.Event("OnChange", &TCustomEdit::OnChange);
}

KVC_REGISTER_CLASS(TEdit) {}

TCustomEdit::TCustomEdit() {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    SetTabStop(true);
}

int TCustomEdit::Length() const {
    // Counts characters after conversion to UTF-32, not the bytes of text_.
    return int(ToUtf32(text_).size());
}

void TCustomEdit::SetText(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    modified_ = false;
    int length = Length();
    // This keeps the selection inside the new text. E.g. with a selection 8..10 and a new text of
    // 5 characters, the start becomes 5 and the length 0.
    selStart_ = std::min(selStart_, length);
    selLength_ = std::min(selLength_, length - selStart_);
    Invalidate();
    Change();
}

void TCustomEdit::Change() {
    OnChange(this);
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
    charCase_ = value;
    // Only the stored text is recased here; KeyPress recases typed characters. ecNormal leaves the
    // text as it is.
    if (value == ecUpperCase) {
        SetText(AnsiUpperCase(text_));
    } else if (value == ecLowerCase) {
        SetText(AnsiLowerCase(text_));
    }
}

void TCustomEdit::SetSelStart(int start) {
    // Moving the caret collapses the selection.
    selStart_ = std::clamp(start, 0, Length());
    selLength_ = 0;
}

void TCustomEdit::SetSelLength(int length) {
    // The length is limited to the characters after SelStart.
    selLength_ = std::clamp(length, 0, Length() - selStart_);
}

std::string TCustomEdit::SelText() const {
    std::u32string chars = ToUtf32(text_);
    return ToUtf8(
        std::u32string_view(chars).substr(std::size_t(selStart_), std::size_t(selLength_)));
}

void TCustomEdit::SetSelText(const std::string& text) {
    Replace(selStart_, selLength_, ToUtf32(text));
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = Length();
}

void TCustomEdit::Replace(int start, int length, const std::u32string& with) {
    std::u32string chars = ToUtf32(text_);
    chars.replace(std::size_t(start), std::size_t(length), with);
    int caret = start + int(with.size());
    std::string text = ToUtf8(chars);
    selStart_ = caret;
    selLength_ = 0;
    if (text != text_) {
        text_ = std::move(text);
        Change();
    }
}

bool TCustomEdit::WantsKey(Word key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TCustomEdit::DoEnter() {
    // A click places the caret; only the keyboard selects the whole text.
    if (autoSelect_ && !IsMouseDown()) {
        SelectAll();
    }
    TWinControl::DoEnter();
}

void TCustomEdit::KeyDown(Word& key, TShiftState) {
    int length = Length();
    switch (key) {
    case VK_LEFT:
        // With a selection, Left and Right collapse it to its start or end. Without one they move
        // one character, and SetSelStart keeps the caret within 0..Length.
        SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1);
        break;
    case VK_RIGHT:
        SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1);
        break;
    case VK_HOME:
        SetSelStart(0);
        break;
    case VK_END:
        SetSelStart(length);
        break;
    case VK_DELETE:
        // Delete removes the selection, or else the character after the caret.
        if (!readOnly_) {
            modified_ = true;
            if (selLength_ > 0) {
                Replace(selStart_, selLength_, U"");
            } else if (selStart_ < length) {
                Replace(selStart_, 1, U"");
            }
        }
        break;
    default:
        break;
    }
}

void TCustomEdit::KeyPress(char32_t& ch) {
    if (readOnly_) {
        return;
    }
    // Character 8 and printable characters mark the text as modified before any check of what they
    // change.
    if (ch == 8 || ch >= 32) {
        modified_ = true;
    }
    // Character 8 removes the selection, or else the character before the caret.
    if (ch == 8) {
        if (selLength_ > 0) {
            Replace(selStart_, selLength_, U"");
        } else if (selStart_ > 0) {
            Replace(selStart_ - 1, 1, U"");
        }
        return;
    }
    // Other control characters are ignored.
    if (ch < 32) {
        return;
    }
    // Only ASCII letters are recased while typing: subtracting 32 turns 'a' into 'A', and adding
    // 32 does the reverse.
    if (charCase_ == ecUpperCase && ch >= 'a' && ch <= 'z') {
        ch -= 32;
    } else if (charCase_ == ecLowerCase && ch >= 'A' && ch <= 'Z') {
        ch += 32;
    }
    // The typed character replaces the selection, so selected characters are not counted. With
    // MaxLength 5, a text of 5 and 2 selected, 5 - 2 + 1 = 4 fits; with nothing selected, 6 is
    // refused.
    if (maxLength_ > 0 && Length() - selLength_ + 1 > maxLength_) {
        return;
    }
    Replace(selStart_, selLength_, std::u32string(1, ch));
}

} // namespace kvc
