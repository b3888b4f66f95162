/*
 * Checks the text-conversion library's two exports, GBtoBIG5 and BIG5toGB, loaded by name from
 * KVC_KVLANGUAGE_FOLDER. Call follows a size-then-convert protocol: a first call with a null
 * output reports the converted length. A second call with one more byte must return that same
 * length and zero-terminate the output. ToTraditional and ToSimplified wrap Call with code page
 * 936 and 950 conversions, so cases can be written in UTF-8. Further tests cover concurrent use, a
 * negative source size, short buffers, null pointers and unreadable bytes.
 */
#include "kvc_libs/kvlanguage.h"
#include "platform/codepage.h"
#include "platform/environment.h"
#include "platform/module.h"

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace kvc {
namespace {

using ConvertFunction = decltype(::GBtoBIG5);

class KvLanguageTest : public ::testing::Test {
protected:
    KvLanguageTest() {
        std::string error;
        module_ = Module::Load("Kvlanguage.dll", &error);
        EXPECT_TRUE(module_.IsLoaded()) << error;
        toBig5_ = module_.Function<ConvertFunction>("GBtoBIG5");
        toGb_ = module_.Function<ConvertFunction>("BIG5toGB");
    }

    // Calls an export as the converter does: ask for the size, then convert.
    static std::string Call(ConvertFunction* function, const std::string& bytes) {
        const std::int32_t size =
            function(bytes.data(), static_cast<std::int32_t>(bytes.size()), nullptr, 0);
        EXPECT_GE(size, 0);
        // One byte beyond the reported size holds the terminator, and the '#' fill lets the check
        // below prove the library wrote the zero.
        std::string out(static_cast<std::size_t>(size) + 1, '#');
        EXPECT_EQ(function(bytes.data(), static_cast<std::int32_t>(bytes.size()), out.data(),
                           static_cast<std::int32_t>(out.size())),
                  size);
        EXPECT_EQ(out.back(), '\0');
        out.pop_back();
        return out;
    }

    std::string ToTraditional(const std::string& utf8) const {
        return CodePageToUtf8(Call(toBig5_, Utf8ToCodePage(utf8, 936)), 950);
    }
    std::string ToSimplified(const std::string& utf8) const {
        return CodePageToUtf8(Call(toGb_, Utf8ToCodePage(utf8, 950)), 936);
    }

    ScopedEnvironmentVariable libraryPath_{"KVC_LIBRARY_PATH", KVC_KVLANGUAGE_FOLDER};
    Module module_;
    ConvertFunction* toBig5_ = nullptr;
    ConvertFunction* toGb_ = nullptr;
};

TEST_F(KvLanguageTest, ExportsBothDirections) {
    ASSERT_NE(toBig5_, nullptr);
    ASSERT_NE(toGb_, nullptr);
}

struct ScriptCase {
    const char* simplified;
    const char* traditional;
};

TEST_F(KvLanguageTest, ConvertsBothWaysWordByWord) {
    ASSERT_NE(toBig5_, nullptr);
    // Each pair is checked in both directions, so every word must convert and convert back.
    const ScriptCase cases[] = {
        {"简体中文", "簡體中文"},
        {"查询条件", "查詢條件"},
        {"报表打印", "報表打印"},
        // One simplified character, two traditional ones: the word decides.
        {"头发", "頭髮"},
        {"发票", "發票"},
        {"ABC 123", "ABC 123"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToTraditional(c.simplified), c.traditional) << c.simplified;
        EXPECT_EQ(ToSimplified(c.traditional), c.simplified) << c.traditional;
    }
}

// The library's converters are shared by every thread that calls it.
TEST_F(KvLanguageTest, ThreadsConvertAtTheSameTime) {
    ASSERT_NE(toBig5_, nullptr);
    const std::string gbk = Utf8ToCodePage("查询条件报表打印", 936);
    const std::string big5 = Utf8ToCodePage("查詢條件報表打印", 950);
    // Four threads each run 200 conversions each way, and any mismatch is counted atomically.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                wrong += Call(toBig5_, gbk) != big5;
                wrong += Call(toGb_, big5) != gbk;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(KvLanguageTest, ZeroTerminatedSourceWhenSizeIsNegative) {
    ASSERT_NE(toBig5_, nullptr);
    const std::string gbk = Utf8ToCodePage("工单", 936);
    std::array<char, 16> out{};
    // A size of -1 makes the export read the source up to its terminator. 工单 is 4 bytes in code
    // page 936 and converts to the 4 bytes of 工單 in 950.
    const std::int32_t size = toBig5_(gbk.c_str(), -1, out.data(), out.size());
    ASSERT_EQ(size, 4);
    EXPECT_EQ(CodePageToUtf8(std::string(out.data(), 4), 950), "工單");
}

TEST_F(KvLanguageTest, ShortBufferIsLeftUntouchedAndTheSizeAnswered) {
    ASSERT_NE(toBig5_, nullptr);
    const std::string gbk = Utf8ToCodePage("简体中文", 936);
    // Exactly the text's length leaves no room for the zero.
    std::array<char, 8> out;
    out.fill('#');
    // The result needs 8 bytes plus the zero, so the call refuses the 8-byte buffer but still
    // answers the size, and the '#' fill shows nothing was written.
    EXPECT_EQ(toBig5_(gbk.data(), gbk.size(), out.data(), out.size()), 8);
    EXPECT_EQ(std::string(out.data(), out.size()), "########");
}

TEST_F(KvLanguageTest, NullPointersWithSizesAreRefused) {
    ASSERT_NE(toBig5_, nullptr);
    std::array<char, 4> out{};
    // A null source with a positive size, or a null output with a positive capacity, gives
    // KVLANGUAGE_BAD_ARGUMENT.
    EXPECT_EQ(toBig5_(nullptr, 3, out.data(), out.size()), KVLANGUAGE_BAD_ARGUMENT);
    EXPECT_EQ(toGb_("a", 1, nullptr, 4), KVLANGUAGE_BAD_ARGUMENT);
    // A null source of size 0 counts as empty input: the export returns 0 and writes only the
    // terminator.
    EXPECT_EQ(toGb_(nullptr, 0, out.data(), out.size()), 0);
    EXPECT_EQ(out[0], '\0');
}

TEST_F(KvLanguageTest, BytesThatDoNotReadBecomeQuestionMarks) {
    ASSERT_NE(toGb_, nullptr);
    // Plain text, then a Big5 lead byte cut off by the end of the text.
    EXPECT_EQ(Call(toGb_, std::string("x\xA4", 2)), "x?");
}

} // namespace
} // namespace kvc
