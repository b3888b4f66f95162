/*
 * Lets a sign stand only first: while a sign follows the first character, Change drops the last
 * character, and blank text raises no change.
 */
#include "controls/kv_spin_edit.h"

#include "runtime/strings.h"
#include "runtime/utf8.h"
#include "toolkit/core/class_builder.h"

namespace kvc::controls {

KVC_REGISTER_CLASS(TKvSpinEdit) {}

namespace {

bool HasInnerSign(const std::u32string& chars) {
    // Searching from index 1 skips a leading sign: "-5" passes, "5-" does not.
    return chars.size() > 1 && chars.find_first_of(U"+-", 1) != std::u32string::npos;
}

} // namespace

void TKvSpinEdit::Change() {
    std::u32string chars = ToUtf32(GetText());
    if (HasInnerSign(chars)) {
        chars.pop_back();
        SetText(ToUtf8(chars));
        return;
    }
    if (!Trim(GetText()).empty()) {
        TSpinEdit::Change();
    }
}

} // namespace kvc::controls
