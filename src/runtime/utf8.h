// Walking UTF-8 text one code point at a time, and its UTF-32 and UTF-16
// copies for code that indexes characters (edits, masks, text layout) or meets
// wide strings (the host's, UTF-16 files). Invalid bytes are taken one at a
// time as U+FFFD so that a walk always moves forward.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvc {

// The byte-order mark some editors put at the start of a UTF-8 file; it
// belongs to no line or token of the text.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at s[pos] and advances pos past it (one byte for an
// invalid sequence); pos must be < s.size(). Overlong forms, surrogates,
// code points beyond U+10FFFF and cut-off sequences are invalid.
char32_t NextCodePoint(std::string_view s, std::size_t& pos);
// Appends cp encoded; a surrogate or a value beyond U+10FFFF, which UTF-8
// cannot carry, appends U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);
bool IsValidUtf8(std::string_view s);
// Number of code points; an invalid byte counts one.
std::size_t Utf8Length(std::string_view s);

// The code points of s, one per character (an invalid byte as U+FFFD).
std::u32string ToUtf32(std::string_view s);
std::string ToUtf8(std::u32string_view chars);
// Surrogate pairs are joined; an unpaired surrogate becomes U+FFFD.
std::u16string ToUtf16(std::string_view s);
std::string ToUtf8(std::u16string_view units);

} // namespace kvc
