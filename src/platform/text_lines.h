// The lines of a text the way the system's line-based files are read
// (profile files, registry exports, lists stored one item a line): a UTF-8
// byte-order mark at the start belongs to no line; a line ends at "\n", and
// one "\r" at its end is dropped; text after the last "\n" is one more line,
// so an empty text has no lines and a final "\n" adds no empty line.
#pragma once

#include "runtime/utf8.h"

#include <string_view>
#include <vector>

namespace kvc {

struct TextLines {
    bool bom = false;                    // the text began with a byte-order mark
    std::vector<std::string_view> lines; // views into the text
};

TextLines SplitTextLines(std::string_view text);

} // namespace kvc
