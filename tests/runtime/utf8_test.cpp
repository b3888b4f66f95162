/*
 * Checks the UTF-8 helpers from both directions: decoding with NextCodePoint, ToUtf32, Utf8Length
 * and IsValidUtf8, encoding with AppendUtf8 and ToUtf8, and converting between UTF-8 and UTF-16.
 * Each test walks a table of cases under SCOPED_TRACE, so a failure names its case. Decoding is
 * expected to turn malformed bytes into kBad, and encoding to write kBad for any value UTF-8
 * cannot carry, so converted text never holds invalid bytes.
 */
#include "runtime/utf8.h"

#include <gtest/gtest.h>

namespace kvc {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

// Each malformed byte is one U+FFFD, so a walk always moves forward and the
// bytes after a broken sequence are read as themselves.
TEST(Utf8, DecodesValidTextAndEveryMalformedByteAsOneReplacement) {
    // One input and what every decoder must agree on: chars is the full decode, and firstLength is
    // how many bytes NextCodePoint consumes for the first code point, which is 1 in every
    // malformed case.
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u32string chars;
        std::size_t firstLength;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "Ab", U"Ab", 1, true},
        {"two bytes", "\xC3\xA9", U"\u00E9", 2, true},
        {"three bytes", "\xE5\xB7\xA5", U"\u5DE5", 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", 4, true},
        {"last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", 4, true},
        {"the replacement character itself", "\xEF\xBF\xBD", {kBad}, 3, true},
        {"overlong two bytes", "\xC0\xAF", {kBad, kBad}, 1, false},
        {"overlong three bytes", "\xE0\x80\xAF", {kBad, kBad, kBad}, 1, false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {kBad, kBad, kBad, kBad}, 1, false},
        {"cut at the end", "A\xE5\xB7", {U'A', kBad, kBad}, 1, false},
        {"cut before ascii",
         "\xE5\xB7"
         "A",
         {kBad, kBad, U'A'},
         1,
         false},
        {"high surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}, 1, false},
        {"low surrogate", "\xED\xBF\xBF", {kBad, kBad, kBad}, 1, false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}, 1, false},
        {"five-byte form", "\xF8\x88\x80\x80\x80", std::u32string(5, kBad), 1, false},
        {"lone continuation",
         "\x80"
         "a",
         {kBad, U'a'},
         1,
         false},
        {"byte FF", "\xFF", {kBad}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t pos = 0;
        // pos is passed by reference and advanced past the decoded bytes, and the next check reads
        // how far it moved.
        EXPECT_EQ(NextCodePoint(c.bytes, pos), c.chars.front());
        EXPECT_EQ(pos, c.firstLength);
        EXPECT_EQ(ToUtf32(c.bytes), c.chars);
        // Utf8Length counts code points by the same replacement rule, so each malformed byte
        // counts as one.
        EXPECT_EQ(Utf8Length(c.bytes), c.chars.size());
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
        // Only valid input round-trips, because a replaced byte re-encodes as the three bytes
        // written for kBad and not as itself.
        if (c.valid) {
            EXPECT_EQ(ToUtf8(c.chars), c.bytes);
        }
    }
    EXPECT_TRUE(ToUtf32("").empty());
    EXPECT_TRUE(IsValidUtf8(""));
}

TEST(Utf8, EncodesEachLengthAtItsBoundsAndNonCharactersAsReplacement) {
    struct Case {
        char32_t cp;
        std::string_view bytes;
    };
    const Case cases[] = {
        {0x00, std::string_view("\0", 1)},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // UTF-8 cannot carry these: writing them would make invalid text.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::uint32_t(c.cp));
        // The leading x shows that AppendUtf8 appends and leaves existing text alone; substr(1)
        // drops it before the comparison.
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out.substr(1), c.bytes);
    }
}

TEST(Utf8, WideTextJoinsSurrogatePairsAndReplacesUnpairedOnes) {
    EXPECT_EQ(ToUtf16("A\xF0\x9F\x98\x80\xE5\xB7\xA5"), u"A\U0001F600\u5DE5");
    EXPECT_EQ(ToUtf16("\xFF"), std::u16string(1, char16_t(kBad)));
    struct Case {
        const char* name;
        std::u16string units;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"high at the end", {u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},
        {"high before a non-surrogate",
         {char16_t(0xD83D), u'a'},
         "\xEF\xBF\xBD"
         "a"},
        {"two highs",
         {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"lone low", {char16_t(0xDE00)}, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToUtf8(c.units), c.bytes);
    }
}

} // namespace
} // namespace kvc
