/*
 * Parses an edit-mask string into one position per shown character and keeps a masked edit's
 * content as cells laid over those positions. The EditMask constructor splits off the
 * save-literals and blank fields. It then walks the mask's code points: case markers and '!'
 * become state, and every other character becomes an input or a literal position. MaskedText keeps
 * one char32_t cell per position, with 0 for unfilled, and EditText, Text and EnteredText rebuild
 * their strings from the cells and the mask's literals on each call. Writers pass characters
 * through EditMask::Accept, so a cell holds 0 or a character already checked and case-converted
 * for its position. A mask with no positions leaves cells_ empty and keeps the text in plain_.
 */
#include "toolkit/controls/mask/edit_mask.h"

#include "runtime/datetime.h"
#include "runtime/utf8.h"

namespace kvc {
namespace {

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
// Letters of other scripts (Chinese among them) count as letters, as the
// classic character test of the system answered for them.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || c >= 0xC0;
}

// Only ASCII letters change case, by the fixed ASCII distance of 32 between 'a' and 'A', so other
// letters keep their case under '>' and '<'.
char32_t ToUpper(char32_t c) {
    return (c >= U'a' && c <= U'z') ? c - 32 : c;
}
char32_t ToLower(char32_t c) {
    return (c >= U'A' && c <= U'Z') ? c + 32 : c;
}

// Splits "mask;save;blank" at the separators that are not escaped.
std::vector<std::string_view> Fields(std::string_view mask) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // A backslash skips the character after it, so an escaped ';' stays inside the current
        // field.
        if (mask[i] == '\\') {
            ++i;
        } else if (mask[i] == ';' && fields.size() < 2) {
            fields.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last split is always pushed, so even an empty mask yields one empty
    // field.
    fields.push_back(mask.substr(start));
    return fields;
}

} // namespace

EditMask::EditMask(std::string_view mask) : source_(mask) {
    const auto fields = Fields(mask);
    if (fields.size() > 1) {
        // Any second field other than exactly "0" keeps literals, an empty one included. Without a
        // second field the default is kept.
        saveLiterals_ = fields[1] != "0";
    }
    if (fields.size() > 2 && !fields[2].empty()) {
        std::size_t pos = 0;
        // Only the first code point of the third field becomes the blank; an empty third field
        // keeps the default.
        blank_ = NextCodePoint(fields[2], pos);
    }
    const std::u32string chars = ToUtf32(fields[0]);
    const auto& settings = FormatSettings();
    auto conversion = CaseConversion::None;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        Position p;
        // Every position, literal or input, records the case state in force when it is reached.
        // The state lasts until the next marker.
        p.conversion = conversion;
        switch (c) {
        case U'!':
            // '!' only sets the flag; continue skips push_back, so it takes no position.
            reverse_ = true;
            continue;
        case U'>':
            conversion = CaseConversion::Upper;
            continue;
        case U'<':
            // "<>" is read as one marker that turns conversion off, while a lone '<' means lower
            // case.
            if (i + 1 < chars.size() && chars[i + 1] == U'>') {
                ++i;
                conversion = CaseConversion::None;
            } else {
                conversion = CaseConversion::Lower;
            }
            continue;
        case U'\\':
            if (i + 1 == chars.size()) {
                continue; // a trailing escape escapes nothing
            }
            // The escaped character becomes a literal position, and its kind stays Literal.
            p.literal = chars[++i];
            break;
        case U'L':
        case U'l':
            p.kind = Kind::Letter;
            break;
        case U'A':
        case U'a':
            p.kind = Kind::LetterOrDigit;
            break;
        case U'C':
        case U'c':
            p.kind = Kind::AnyCharacter;
            break;
        case U'0':
        // '0' and '9' give the same kind; only the required flag below tells them apart.
        case U'9':
            p.kind = Kind::Digit;
            break;
        case U'#':
            p.kind = Kind::DigitOrSign;
            break;
        case U'_':
            p.literal = U' ';
            break;
        case U'/':
            // The separator is one char, widened through unsigned char so that a byte at or above
            // 0x80 becomes that code point and not a negative value.
            p.literal = char32_t(static_cast<unsigned char>(settings.DateSeparator));
            break;
        case U':':
            p.literal = char32_t(static_cast<unsigned char>(settings.TimeSeparator));
            break;
        default:
            p.literal = c;
        }
        // This tests the mask character c, not the kind, so L, A, C and 0 are required. For an
        // escaped "\L", c is the backslash, so that literal is not required.
        p.required = c == U'L' || c == U'A' || c == U'C' || c == U'0';
        positions_.push_back(p);
    }
}

char32_t EditMask::Accept(std::size_t index, char32_t c) const {
    const Position& p = positions_[index];
    bool fits = false;
    switch (p.kind) {
    case Kind::Literal:
        // Literal positions never take a typed character; 0 is the shared refusal.
        return 0;
    case Kind::Letter:
        fits = IsLetter(c);
        break;
    case Kind::LetterOrDigit:
        fits = IsLetter(c) || IsAsciiDigit(c);
        break;
    case Kind::AnyCharacter:
        // AnyCharacter refuses only control characters below a space.
        fits = c >= U' ';
        break;
    case Kind::Digit:
        fits = IsAsciiDigit(c);
        break;
    case Kind::DigitOrSign:
        fits = IsAsciiDigit(c) || c == U'+' || c == U'-';
        break;
    }
    if (!fits) {
        return 0;
    }
    // Conversion comes after the kind test, so 'a' passes a Letter position under '>' and is
    // stored as 'A'.
    switch (p.conversion) {
    case CaseConversion::Upper:
        return ToUpper(c);
    case CaseConversion::Lower:
        return ToLower(c);
    default:
        return c;
    }
}

// mask_ is declared before cells_, so it is already moved in when Length() sizes the cells.
MaskedText::MaskedText(EditMask mask) : mask_(std::move(mask)), cells_(mask_.Length(), 0) {}

void MaskedText::SetMask(EditMask mask) {
    // With the same positions the cells still fit, so only the source, save-literals and blank
    // fields change.
    if (mask.SameLayout(mask_)) {
        mask_ = std::move(mask);
        return;
    }
    // The entered characters are read under the old mask before it is replaced.
    const std::string entered = mask_.IsEmpty() ? plain_ : EnteredText();
    mask_ = std::move(mask);
    cells_.assign(mask_.Length(), 0);
    plain_.clear();
    if (mask_.IsEmpty()) {
        // Dropping the mask keeps the entered characters, without literals, as the plain text.
        plain_ = entered;
        return;
    }
    // Entered characters go into the input positions one after another.
    const std::u32string chars = ToUtf32(entered);
    std::size_t next = 0;
    // Each entered character uses up the next input position even when Accept refuses it, and
    // characters past the last input are dropped. For example, "12ab" under "00-00" fills 1, 2 and
    // leaves both later cells 0.
    for (std::size_t i = 0; i < cells_.size() && next < chars.size(); ++i) {
        if (mask_.At(i).IsInput()) {
            cells_[i] = mask_.Accept(i, chars[next++]);
        }
    }
}

std::string MaskedText::EditText() const {
    if (mask_.IsEmpty()) {
        return plain_;
    }
    std::string out;
    out.reserve(cells_.size());
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const auto& p = mask_.At(i);
        // There is one character per position, so mask "00-00" with only the first two cells
        // filled shows "12-__".
        AppendUtf8(out, p.IsInput() ? (cells_[i] != 0 ? cells_[i] : mask_.Blank()) : p.literal);
    }
    return out;
}

void MaskedText::SetEditText(std::string_view text) {
    if (mask_.IsEmpty()) {
        plain_ = text;
        return;
    }
    const std::u32string chars = ToUtf32(text);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // The text is matched to positions by index. A blank, a literal position or a refused
        // character leaves the cell 0, and positions past the text's end are cleared.
        const bool given = i < chars.size() && chars[i] != mask_.Blank();
        cells_[i] = given && mask_.At(i).IsInput() ? mask_.Accept(i, chars[i]) : 0;
    }
}

std::string MaskedText::Text() const {
    if (mask_.IsEmpty()) {
        return plain_;
    }
    if (!mask_.SaveLiterals()) {
        return EnteredText();
    }
    std::string out;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const auto& p = mask_.At(i);
        // Unfilled positions become spaces here, not the blank, so the example above reads "12-
        // ".
        AppendUtf8(out, p.IsInput() ? (cells_[i] != 0 ? cells_[i] : U' ') : p.literal);
    }
    return out;
}

void MaskedText::SetText(std::string_view text) {
    if (mask_.IsEmpty()) {
        plain_ = text;
        return;
    }
    // Starting from empty cells leaves every position the text does not reach unfilled.
    Clear();
    Fill(ToUtf32(text));
    // Fill packs characters toward the front of each section; a reverse mask then moves them to
    // the section's end.
    if (mask_.Reverse()) {
        RightAlignSections();
    }
}

std::string MaskedText::EnteredText() const {
    if (mask_.IsEmpty()) {
        return plain_;
    }
    std::string out;
    for (char32_t c : cells_) {
        if (c != 0) {
            AppendUtf8(out, c);
        }
    }
    return out;
}

void MaskedText::Fill(std::u32string_view text) {
    std::size_t index = 0;
    // index only moves forward, so a character reached after the last position is dropped.
    for (char32_t c : text) {
        while (index < cells_.size()) {
            const auto& p = mask_.At(index);
            if (!p.IsInput()) {
                ++index;
                // A matching literal uses up the character. Otherwise the same character tries the
                // next position.
                if (c == p.literal) {
                    break; // the text's literal stands at the mask's literal
                }
                continue;
            }
            // A space or the blank in the text keeps its input position empty but uses it up.
            if (c == U' ' || c == mask_.Blank()) {
                ++index; // left unfilled
            } else if (const char32_t accepted = mask_.Accept(index, c)) {
                cells_[index++] = accepted;
            } else if (!SkipToLiteral(index, c)) {
                ++index; // a character that does not fit is dropped with its position
            }
            break;
        }
    }
}

bool MaskedText::SkipToLiteral(std::size_t& index, char32_t c) const {
    // The search stops at the first literal or required input position. index moves only when that
    // literal equals c.
    for (std::size_t i = index; i < cells_.size(); ++i) {
        const auto& p = mask_.At(i);
        if (!p.IsInput()) {
            if (p.literal != c) {
                return false;
            }
            index = i + 1;
            return true;
        }
        if (p.required) {
            return false;
        }
    }
    return false;
}

void MaskedText::RightAlignSections() {
    // A section is a run of adjacent input positions between literals.
    for (std::size_t start = 0; start < cells_.size();) {
        if (!mask_.At(start).IsInput()) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < cells_.size() && mask_.At(end).IsInput()) {
            ++end;
        }
        std::u32string filled;
        for (std::size_t i = start; i < end; ++i) {
            if (cells_[i] != 0) {
                filled += cells_[i];
            }
        }
        // offset counts the unfilled cells of the section. A five-cell section holding 1 and 2
        // anywhere becomes three empty cells followed by 1, 2.
        const std::size_t offset = (end - start) - filled.size();
        for (std::size_t i = start; i < end; ++i) {
            // Each moved character goes through Accept again for its new position, so one that
            // position refuses becomes 0.
            cells_[i] = i - start < offset ? 0 : mask_.Accept(i, filled[i - start - offset]);
        }
        start = end;
    }
}

bool MaskedText::Type(std::size_t& caret, char32_t c) {
    if (mask_.IsEmpty()) {
        return false;
    }
    // A literal typed at a literal moves past it.
    if (caret < cells_.size() && !mask_.At(caret).IsInput() && mask_.At(caret).literal == c) {
        ++caret;
        return true;
    }
    // The caret already skipped this literal after the previous section was full.
    if (caret > 0 && caret <= cells_.size() && !mask_.At(caret - 1).IsInput() &&
        mask_.At(caret - 1).literal == c) {
        return true;
    }
    // The character goes into the first input position at or after the caret, passing any
    // literals.
    std::size_t index = NextInput(caret);
    if (index >= cells_.size()) {
        return false;
    }
    if (const char32_t accepted = mask_.Accept(index, c)) {
        cells_[index] = accepted;
        // The caret lands on the next input position, which can be just past a literal. The check
        // above then lets that literal be typed without effect.
        caret = NextInput(index + 1);
        if (caret >= cells_.size()) {
            caret = cells_.size();
        }
        return true;
    }
    // A refused character can still be a literal reached over optional positions; the caret jumps
    // past it and no cell changes.
    if (SkipToLiteral(index, c)) {
        caret = index;
        return true;
    }
    return false;
}

void MaskedText::Backspace(std::size_t& caret) {
    if (mask_.IsEmpty()) {
        return;
    }
    if (caret > cells_.size()) {
        caret = cells_.size(); // a caret past the last position stands at the end
    }
    // The caret walks back over literals to the nearest input position and clears it. With none
    // before it, the caret ends at 0 and nothing is cleared.
    while (caret > 0) {
        --caret;
        if (mask_.At(caret).IsInput()) {
            cells_[caret] = 0;
            return;
        }
    }
}

void MaskedText::Delete(std::size_t caret) {
    if (caret < cells_.size() && mask_.At(caret).IsInput()) {
        cells_[caret] = 0;
    }
}

void MaskedText::Clear() {
    // plain_ is emptied too, so Clear works with or without a mask.
    cells_.assign(mask_.Length(), 0);
    plain_.clear();
}

std::size_t MaskedText::NextInput(std::size_t index) const {
    while (index < cells_.size() && !mask_.At(index).IsInput()) {
        ++index;
    }
    return index;
}

bool MaskedText::IsBlank() const {
    if (mask_.IsEmpty()) {
        return plain_.empty();
    }
    for (char32_t c : cells_) {
        if (c != 0) {
            return false;
        }
    }
    return true;
}

bool MaskedText::Validate(std::size_t& firstInvalid) const {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // The scan stops at the first unfilled required position; when all are filled,
        // firstInvalid is left as it was.
        if (mask_.At(i).required && cells_[i] == 0) {
            firstInvalid = i;
            return false;
        }
    }
    return true;
}

std::string StripMask(std::string_view text, std::string_view mask) {
    // SetText applies literal matching, skipping and reverse alignment before the literals are
    // dropped.
    MaskedText edit{EditMask(mask)};
    edit.SetText(text);
    return edit.EnteredText();
}

} // namespace kvc
