// libFuzzer target for the edit-mask engine: a mask as a form definition or
// a program gives it, then texts set into the edit and keys typed at carets
// the input chooses (past the end included). Every operation must stay
// inside the mask's cells, and what the engine answers must hold together:
// the shown text has one character per position, a typed key leaves the
// caret within the positions, and the shown text set again shows the same.
#include "runtime/strings.h"
#include "toolkit/controls/mask/edit_mask.h"

#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A key as the keyboard gives it: a Unicode scalar value, mostly ASCII.
char32_t Key(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) {
        return input.ConsumeIntegralInRange<char32_t>(0, 0x7F);
    }
    const auto c = input.ConsumeIntegralInRange<char32_t>(0x80, 0x10FFFF);
    return c >= 0xD800 && c <= 0xDFFF ? U'?' : c;
}

void CheckShape(const kvc::MaskedText& edit) {
    const kvc::EditMask& mask = edit.Mask();
    if (!mask.IsEmpty()) {
        Require(kvc::Utf8Length(edit.EditText()) == mask.Length());
    }
    std::size_t invalid = 0;
    if (!edit.Validate(invalid)) {
        Require(invalid < mask.Length() && mask.At(invalid).required);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    kvc::MaskedText edit{kvc::EditMask(input.ConsumeRandomLengthString(64))};
    std::size_t caret = 0;
    while (input.remaining_bytes() > 0) {
        const std::size_t length = edit.Mask().Length();
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
            caret = input.ConsumeIntegralInRange<std::size_t>(0, length + 4);
            break;
        case 1:
            caret = input.ConsumeIntegral<std::size_t>();
            break;
        case 2:
            if (edit.Type(caret, Key(input))) {
                Require(caret <= length);
            }
            break;
        case 3:
            edit.Backspace(caret);
            break;
        case 4:
            edit.Delete(caret);
            break;
        case 5: {
            edit.SetText(input.ConsumeRandomLengthString(64));
            const std::string shown = edit.EditText();
            edit.SetEditText(shown);
            Require(edit.EditText() == shown);
            break;
        }
        case 6:
            edit.SetEditText(input.ConsumeRandomLengthString(64));
            break;
        case 7:
            edit.SetMask(kvc::EditMask(input.ConsumeRandomLengthString(64)));
            break;
        }
        CheckShape(edit);
    }
    (void)kvc::StripMask(edit.Text(), edit.Mask().Source());
    return 0;
}
