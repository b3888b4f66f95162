/*
 * Checks the runtime string helpers on UTF-8 text: trimming, case mapping, comparisons, integer
 * and float reading and writing, one-based substrings, replacement and quoting. The plain
 * functions deal with ASCII only, while the Ansi ones handle letters of every script. Float
 * reading and writing follow the active TFormatSettings, which ScopedFormatSettings replaces for a
 * scope. Failed conversions raise EConvertError, while the Try forms return false and the Def
 * forms return the fallback.
 */
#include "runtime/datetime.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"

#include <gtest/gtest.h>

namespace kvc {
namespace {

TEST(Trim, RemovesControlCharactersAndSpacesOnly) {
    // Trim drops spaces and control characters such as \x01 from both ends.
    EXPECT_EQ(Trim(" \t\r\n abc \x01"), "abc");
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(TrimRight("  a b  "), "  a b");
    // A full-width space is a multi-byte character, not a control character or space, so it stays.
    EXPECT_EQ(Trim("　全角　"), "　全角　"); // an ideographic space is not a blank
    EXPECT_EQ(Trim("   "), "");
}

TEST(Case, UpperCaseTouchesAsciiOnlyAnsiUpperCaseEveryLetter) {
    // UpperCase maps a–z only. AnsiUpperCase maps Latin, Greek, Cyrillic and full-width letters,
    // and turns final sigma into capital sigma.
    EXPECT_EQ(UpperCase("abc-äöü-工单"), "ABC-äöü-工单");
    EXPECT_EQ(AnsiUpperCase("abc-äöü-ÿ-ā-ł-αβς-жё-ａｂ-工单"), "ABC-ÄÖÜ-Ÿ-Ā-Ł-ΑΒΣ-ЖЁ-ＡＢ-工单");
    EXPECT_EQ(AnsiLowerCase("ABC-ÄÖÜ-Ÿ-Ā-Ł-ΑΒ-ЖЁ-ＡＢ"), "abc-äöü-ÿ-ā-ł-αβ-жё-ａｂ");
    EXPECT_EQ(LowerCase("ÄBC"), "Äbc");
    // Bytes that are not valid UTF-8 are copied unchanged.
    EXPECT_EQ(AnsiUpperCase("a\xFF\xC3"), "A\xFF\xC3"); // invalid bytes pass through unchanged
}

TEST(Compare, TextComparisonsIgnoreCaseAsTheirNamesSay) {
    EXPECT_TRUE(SameText("WVTR57", "wvtr57"));
    // SameText folds ASCII only, so Ä and ä differ; AnsiSameText folds them.
    EXPECT_FALSE(SameText("Ä", "ä"));
    EXPECT_TRUE(AnsiSameText("Ä", "ä"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    // CompareStr goes by code, and "B" (0x42) comes before "a" (0x61).
    EXPECT_LT(CompareStr("B", "a"), 0);
}

TEST(Integers, ReadAndWriteTheClassicWay) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // "$" and "0x" mark hex. Hex is read as 32 bits, so $FFFFFFFF is -1, while decimal 2147483648
    // is refused. Leading spaces are allowed, but a trailing space, a fraction, a lone sign or
    // prefix, and full-width digits all fail.
    const Case cases[] = {
        {"42", true, 42},
        {"  -17", true, -17},
        {"+8", true, 8},
        {"$1A", true, 26},
        {"0x1a", true, 26},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {"12 ", false, 0},
        {"1.5", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"９", false, 0},
    };
    for (const auto& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_THROW(StrToInt("x1"), EConvertError);
    EXPECT_EQ(StrToIntDef("x1", -1), -1);
    EXPECT_EQ(StrToInt64("9000000000"), 9000000000LL);
    EXPECT_EQ(IntToStr(-5), "-5");
    // IntToHex pads with zeros to the given width: 255 gives "00FF".
    EXPECT_EQ(IntToHex(255, 4), "00FF");
}

TEST(Floats, ReadWithTheSettingsDecimalSeparator) {
    EXPECT_DOUBLE_EQ(StrToFloat(" 2.5 "), 2.5);
    EXPECT_DOUBLE_EQ(StrToFloat("-1e3"), -1000);
    EXPECT_DOUBLE_EQ(StrToFloat("+.5"), 0.5);
    // The words inf and nan are refused, as are an exponent without digits and, with "." as the
    // separator, "1,5".
    for (const char* bad : {"", "abc", "1.2.3", "inf", "nan", "1,5", "e5", "1e", "1 2"}) {
        double value = 0;
        EXPECT_FALSE(TryStrToFloat(bad, value)) << bad;
    }
    EXPECT_THROW(StrToFloat("x"), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7.5), 7.5);

    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    // Until scoped ends, both reading and writing use "," and a "." no longer parses.
    ScopedFormatSettings scoped(comma);
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    double value = 0;
    EXPECT_FALSE(TryStrToFloat("1.5", value));
    EXPECT_EQ(FloatToStr(1.5), "1,5");
}

TEST(Floats, WriteShortestGeneralForm) {
    EXPECT_EQ(FloatToStr(2.5), "2.5");
    EXPECT_EQ(FloatToStr(100), "100");
    // The binary sum is not exactly 0.3, yet it prints as "0.3", so the output is rounded.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    // Large and small magnitudes switch to an exponent with a capital E and no plus sign or
    // padding.
    EXPECT_EQ(FloatToStr(1e20), "1E20");
    EXPECT_EQ(FloatToStr(1.5e-5), "1.5E-5");
    EXPECT_EQ(FloatToStr(-0.0001), "-0.0001");
}

TEST(Substrings, PosAndCopyAreOneBased) {
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    // A start below 1 counts as 1. A start past the end or a negative count gives "".
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
}

TEST(StringReplace, OnePassLeftToRight) {
    using enum ReplaceFlags;
    EXPECT_EQ(StringReplace("a-b-c", "-", "", ReplaceAll), "abc");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", None), "a+b-c");
    // Without ReplaceAll only the first match is replaced, and inserted text is never searched
    // again.
    EXPECT_EQ(StringReplace("aa", "a", "aa", ReplaceAll), "aaaa"); // replaced text is not searched
    EXPECT_EQ(StringReplace("Abc abc", "ABC", "x", ReplaceAll | IgnoreCase), "x x");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(StringReplace("abc", "", "x", ReplaceAll), "abc");
}

TEST(Texts, QuotedStr) {
    // Embedded single quotes are doubled and the whole text is wrapped in single quotes.
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

} // namespace
} // namespace kvc
