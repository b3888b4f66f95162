/*
 * Implements TMaskEdit by keeping the content in a MaskedText and mirroring what it shows into
 * text_. Every change goes into masked_ first and then through Sync, whether it comes from
 * SetText, SetEditText, SetEditMask or keys. Sync copies the shown string back and raises Change
 * only when it differs. When masked, KeyDown and KeyPress handle Esc, Delete, Backspace and typed
 * characters themselves and pass the rest to TCustomEdit. DoEnter records the shown text for Esc,
 * and DoExit runs ValidateEdit, which throws before TCustomEdit::DoExit is reached.
 */
#include "toolkit/controls/mask_edit.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TMaskEdit) {
    c.Property("EditMask", &TMaskEdit::GetEditMask, &TMaskEdit::SetEditMask);
    c.Property("Text", &TMaskEdit::GetText, &TMaskEdit::SetText);
}

TMaskEdit::TMaskEdit() = default;

std::string TMaskEdit::GetText() const {
    return IsMasked() ? masked_.Text() : text_;
}

void TMaskEdit::Sync() {
    // Without a mask, masked_.Text() answers its plain text.
    std::string shown = IsMasked() ? masked_.EditText() : masked_.Text();
    if (shown == text_) {
        return;
    }
    // The caret is read before text_ is replaced and put back afterwards.
    int caret = SelStart();
    text_ = std::move(shown);
    SetSelStart(caret);
    Change();
}

void TMaskEdit::UserChanged() {
    // This is compared before Sync copies the new text, so Modified is set only when the masked
    // content differs from what was shown.
    if (masked_.EditText() != text_) {
        SetModified(true);
    }
    Sync();
}

void TMaskEdit::SetEditMask(const std::string& mask) {
    if (mask == GetEditMask()) {
        return;
    }
    if (!IsMasked()) {
        // An unmasked text is loaded into masked_ first so that SetMask has the current content to
        // re-format.
        masked_.SetText(text_);
    }
    if (mask.empty()) {
        // Without a mask the edit keeps what it shows.
        std::string shown = text_;
        masked_.SetMask(EditMask());
        masked_.SetText(shown);
    } else {
        masked_.SetMask(EditMask(mask));
    }
    Sync();
}

void TMaskEdit::SetText(const std::string& text) {
    if (!IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    masked_.SetText(text);
    SetModified(false);
    Sync();
}

void TMaskEdit::SetEditText(const std::string& text) {
    if (!IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    masked_.SetEditText(text);
    SetModified(false);
    Sync();
}

void TMaskEdit::ValidateEdit() {
    std::size_t invalid = 0;
    // Nothing is checked without a mask or when the text is unchanged since the last SetText,
    // SetEditText or Esc.
    if (!IsMasked() || !GetModified() || masked_.Validate(invalid)) {
        return;
    }
    if (CanFocus() && !Focused()) {
        // reentering_ is true only while SetFocus runs, so DoEnter keeps the recorded enterText_
        // during that call.
        reentering_ = true;
        SetFocus();
        reentering_ = false;
    }
    SetSelStart(int(invalid));
    throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

bool TMaskEdit::WantsKey(Word key, TShiftState shift) const {
    // Esc is claimed only when there are changes to abandon.
    if (key == VK_ESCAPE && IsMasked() && GetModified()) {
        return true;
    }
    return TCustomEdit::WantsKey(key, shift);
}

void TMaskEdit::DoEnter() {
    // Coming back after a failed validation keeps what Esc returns to.
    if (!reentering_) {
        enterText_ = text_;
    }
    TCustomEdit::DoEnter();
}

void TMaskEdit::DoExit() {
    ValidateEdit();
    TCustomEdit::DoExit();
}

void TMaskEdit::ClearSelection() {
    for (int i = SelStart(); i < SelStart() + SelLength(); ++i) {
        // Delete leaves literal positions alone, so only the selected input cells are cleared.
        masked_.Delete(std::size_t(i));
    }
}

void TMaskEdit::KeyDown(Word& key, TShiftState shift) {
    if (!IsMasked()) {
        TCustomEdit::KeyDown(key, shift);
        return;
    }
    if (key == VK_ESCAPE && GetModified()) {
        // The text recorded on entry is read back position by position.
        masked_.SetEditText(enterText_);
        SetModified(false);
        Sync();
        SelectAll();
        // Setting key to 0 keeps the key from going further.
        key = 0;
    } else if (key == VK_DELETE && !GetReadOnly()) {
        int caret = SelStart();
        if (SelLength() > 0) {
            ClearSelection();
        } else {
            masked_.Delete(std::size_t(caret));
        }
        UserChanged();
        SetSelStart(caret);
    } else {
        TCustomEdit::KeyDown(key, shift);
    }
}

void TMaskEdit::KeyPress(char32_t& ch) {
    if (!IsMasked()) {
        TCustomEdit::KeyPress(ch);
        return;
    }
    // Control characters other than Backspace (8) are ignored.
    if (GetReadOnly() || (ch < 32 && ch != 8)) {
        return;
    }
    std::size_t caret = std::size_t(SelStart());
    if (SelLength() > 0) {
        // With a selection, Backspace only clears the selection.
        ClearSelection();
    } else if (ch == 8) {
        masked_.Backspace(caret);
    }
    // A typed character after a cleared selection goes in at the selection's start.
    if (ch != 8 && !masked_.Type(caret, ch)) {
        // Refused: only a cleared selection changes the text.
        caret = std::size_t(SelStart());
    }
    UserChanged();
    SetSelStart(int(caret));
}

} // namespace kvc
