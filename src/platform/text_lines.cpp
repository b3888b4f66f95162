/*
 * Splits a text into line views: a leading UTF-8 byte-order mark is dropped and flagged, and each
 * line ends at "\n" with one trailing "\r" removed.
 */
#include "platform/text_lines.h"

namespace kvc {

TextLines SplitTextLines(std::string_view text) {
    TextLines result;
    if (text.starts_with(kUtf8Bom)) {
        result.bom = true;
        text.remove_prefix(kUtf8Bom.size());
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        result.lines.push_back(line);
        // Stepping past the "\n" ends the loop when it was the last byte, so "a\n" gives one line.
        start = end + 1;
    }
    return result;
}

} // namespace kvc
