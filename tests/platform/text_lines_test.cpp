#include "platform/text_lines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kvc {
namespace {

TEST(TextLines, ByteOrderMarkAndLineEnds) {
    struct Case {
        std::string_view text;
        bool bom;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", false, {}},
        {"\xEF\xBB\xBF", true, {}},
        {"\xEF\xBB\xBF[S]\r\nA=1\r\n", true, {"[S]", "A=1"}},
        {"a\nb", false, {"a", "b"}},                   // the last line needs no line end
        {"a\n\nb\n", false, {"a", "", "b"}},           // an empty line between counts
        {"\n", false, {""}},                           // one empty line
        {"a\r\r\nb\r", false, {"a\r", "b"}},           // one "\r" at a line's end goes
        {"x\xEF\xBB\xBF\n", false, {"x\xEF\xBB\xBF"}}, // a mark inside the text stays
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         true,
         {"\xEF\xBB\xBF"
          "a"}},
    };
    for (const auto& c : cases) {
        const TextLines split = SplitTextLines(c.text);
        EXPECT_EQ(split.bom, c.bom) << c.text;
        EXPECT_EQ(split.lines, c.lines) << c.text;
    }
}

} // namespace
} // namespace kvc
