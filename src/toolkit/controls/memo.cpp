/*
 * Keeps a TMemo's content in a TStringList and edits it one character at a time at a caret given
 * as a line index and a column. Line and PutLine convert a line to UTF-32 for editing and back to
 * UTF-8, so columns count code points, not bytes. Each edit made here ends in Changed, which
 * refreshes the cached text_ and raises OnChange, while caret movement raises nothing. KeyDown
 * moves the caret and handles Delete, and KeyPress handles Enter, Backspace, Tab and printable
 * characters.
 */
#include "toolkit/controls/memo.h"

#include "runtime/utf8.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TMemo) {
    c.Publish({"Align", "Anchors", "Color", "Enabled", "Font", "ParentColor", "ParentFont",
               "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
               "OnMouseDown", "OnMouseUp"});
    c.Property("Alignment", &TMemo::GetAlignment, &TMemo::SetAlignment);
    c.Property("Lines", &TMemo::GetLines, &TMemo::SetLines);
    c.Property("MaxLength", &TMemo::GetMaxLength, &TMemo::SetMaxLength);
    c.Property("ReadOnly", &TMemo::GetReadOnly, &TMemo::SetReadOnly);
    c.Property("ScrollBars", &TMemo::GetScrollBars, &TMemo::SetScrollBars);
    c.Property("WantReturns", &TMemo::GetWantReturns, &TMemo::SetWantReturns);
    c.Property("WantTabs", &TMemo::GetWantTabs, &TMemo::SetWantTabs);
    c.Property("WordWrap", &TMemo::GetWordWrap, &TMemo::SetWordWrap);
    c.Event("OnChange", &TMemo::OnChange);
}

TMemo::TMemo() : lines_(std::make_unique<TStringList>()) {
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
    SetTabStop(true);
}

std::string TMemo::GetText() const {
    std::string text = lines_->Text();
    // When the list's text ends in CR LF, that final break is cut, so one line "ab" reads as "ab".
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    }
    return text;
}

void TMemo::SetText(const std::string& text) {
    // An unchanged text leaves the caret where it is and raises no OnChange.
    if (text == GetText()) {
        return;
    }
    lines_->SetText(text);
    caretLine_ = 0;
    caretColumn_ = 0;
    Changed();
}

void TMemo::SetLines(const TStringList& lines) {
    SetText(lines.Text());
}

void TMemo::Loaded() {
    TWinControl::Loaded();
    // Loading brings text_ in line with the lines without raising OnChange.
    text_ = GetText();
}

void TMemo::Changed() {
    text_ = GetText();
    OnChange(this);
}

std::u32string TMemo::Line(int index) const {
    // A line past the end reads as empty, so a caret on a line the list does not have yet still
    // edits.
    return index < lines_->Count() ? ToUtf32((*lines_)[index]) : std::u32string();
}

void TMemo::PutLine(int index, const std::u32string& chars) {
    while (lines_->Count() <= index) {
        lines_->Add("");
    }
    lines_->Put(index, ToUtf8(chars));
}

// This counts code points of the joined text, where each line break adds two.
int TMemo::TextLength() const {
    return int(ToUtf32(GetText()).size());
}

void TMemo::SetCaretPos(int line, int column) {
    caretLine_ = std::clamp(line, 0, std::max(0, lines_->Count() - 1));
    caretColumn_ = std::clamp(column, 0, int(Line(caretLine_).size()));
}

bool TMemo::WantsKey(Word key, TShiftState shift) const {
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    case VK_RETURN:
        return wantReturns_;
    case VK_TAB:
        // Tab is claimed only with WantTabs and without Ctrl.
        return wantTabs_ && !shift.Contains(ssCtrl);
    default:
        return false;
    }
}

void TMemo::Insert(char32_t ch) {
    // A MaxLength of 0 means no limit. At the limit, the character is dropped.
    if (maxLength_ > 0 && TextLength() >= maxLength_) {
        return;
    }
    std::u32string line = Line(caretLine_);
    line.insert(std::size_t(caretColumn_), 1, ch);
    PutLine(caretLine_, line);
    ++caretColumn_;
    Changed();
}

void TMemo::BreakLine() {
    // A line break counts two characters, CR and LF.
    if (maxLength_ > 0 && TextLength() + 2 > maxLength_) {
        return;
    }
    std::u32string line = Line(caretLine_);
    // The text before the caret stays, the rest becomes a new line below, and the caret moves to
    // that line's start.
    PutLine(caretLine_, line.substr(0, std::size_t(caretColumn_)));
    lines_->Insert(caretLine_ + 1, ToUtf8(line.substr(std::size_t(caretColumn_))));
    ++caretLine_;
    caretColumn_ = 0;
    Changed();
}

void TMemo::DeleteBefore() {
    if (caretColumn_ > 0) {
        std::u32string line = Line(caretLine_);
        line.erase(std::size_t(caretColumn_ - 1), 1);
        PutLine(caretLine_, line);
        --caretColumn_;
        Changed();
    } else if (caretLine_ > 0) {
        // At column 0 the line joins the one above. Lines "ab" and "cd" become "abcd", with the
        // caret at column 2.
        std::u32string previous = Line(caretLine_ - 1);
        PutLine(caretLine_ - 1, previous + Line(caretLine_));
        lines_->Delete(caretLine_);
        --caretLine_;
        caretColumn_ = int(previous.size());
        Changed();
    }
}

void TMemo::DeleteAt() {
    std::u32string line = Line(caretLine_);
    if (caretColumn_ < int(line.size())) {
        line.erase(std::size_t(caretColumn_), 1);
        PutLine(caretLine_, line);
        Changed();
    } else if (caretLine_ + 1 < lines_->Count()) {
        PutLine(caretLine_, line + Line(caretLine_ + 1));
        lines_->Delete(caretLine_ + 1);
        Changed();
    }
}

void TMemo::KeyDown(Word& key, TShiftState) {
    // Read before the switch, so Right and End use the current line's length.
    int length = int(Line(caretLine_).size());
    switch (key) {
    case VK_LEFT:
        if (caretColumn_ > 0) {
            --caretColumn_;
        } else if (caretLine_ > 0) {
            --caretLine_;
            caretColumn_ = int(Line(caretLine_).size());
        }
        break;
    case VK_RIGHT:
        if (caretColumn_ < length) {
            ++caretColumn_;
        } else if (caretLine_ + 1 < lines_->Count()) {
            ++caretLine_;
            caretColumn_ = 0;
        }
        break;
    case VK_UP:
        // SetCaretPos cuts the column to the target line, so moving from column 7 onto a
        // 3-character line lands at column 3.
        SetCaretPos(caretLine_ - 1, caretColumn_);
        break;
    case VK_DOWN:
        SetCaretPos(caretLine_ + 1, caretColumn_);
        break;
    case VK_HOME:
        caretColumn_ = 0;
        break;
    case VK_END:
        caretColumn_ = length;
        break;
    case VK_DELETE:
        if (!readOnly_) {
            DeleteAt();
        }
        break;
    default:
        break;
    }
}

void TMemo::KeyPress(char32_t& ch) {
    if (readOnly_) {
        return;
    }
    // Enter arrives as CR; without WantReturns it is dropped.
    if (ch == U'\r') {
        if (wantReturns_) {
            BreakLine();
        }
    } else if (ch == 8) {
        DeleteBefore();
    } else if (ch == U'\t') {
        if (wantTabs_) {
            Insert(ch);
        }
    } else if (ch >= 32) {
        Insert(ch);
    }
}

} // namespace kvc
