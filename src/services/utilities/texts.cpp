/*
 * Text helpers built around CutToken. GetToken cuts repeatedly from a copy, and TokenCount counts
 * separators without cutting. ReplaceAll chooses repeated or single-pass replacement by comparing
 * the lengths of the two texts. PadRight measures in system code page bytes rather than
 * characters.
 */
#include "services/utilities/texts.h"

#include "platform/codepage.h"
#include "platform/system_info.h"
#include "platform/system_locale.h"
#include "runtime/strings.h"
#include "runtime/utf8.h"

#include <utility>

namespace kvc::services {

std::string CutToken(std::string& text, std::string_view separator) {
    // An empty separator is treated as absent, so the whole text becomes the token.
    const auto at = separator.empty() ? std::string::npos : text.find(separator);
    if (at == std::string::npos) {
        return std::exchange(text, std::string());
    }
    std::string token = text.substr(0, at);
    // The separator itself is dropped too: "a;;b" cut at ";" gives "a" and leaves ";b".
    text.erase(0, at + separator.size());
    return token;
}

std::string GetToken(std::string_view text, std::string_view separator, int n) {
    std::string rest(text);
    std::string token;
    // For n of 0 or below the loop never runs and the result is "". Past the last token rest is
    // empty, so each further cut returns "".
    for (int i = 1; i <= n; ++i) {
        token = CutToken(rest, separator);
    }
    return token;
}

int TokenCount(std::string_view text, std::string_view separator) {
    if (text.empty()) {
        return 0;
    }
    int count = 1;
    if (separator.empty()) {
        return count;
    }
    // The search resumes after the whole separator, so overlapping matches count once: "aaa" with
    // "aa" gives 2.
    for (auto at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + separator.size())) {
        ++count;
    }
    return count;
}

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText,
                       bool trim) {
    std::string result(text);
    if (!oldText.empty() && !AnsiSameText(oldText, newText)) {
        const auto flags = ReplaceFlags::IgnoreCase;
        // Without the ReplaceAll flag, StringReplace changes only the first match, so each pass
        // replaces one. The loop stops on the first pass that changes nothing: "a   b" with "  "
        // to " " goes to "a  b", then "a b", then stops.
        if (newText.size() < oldText.size()) {
            // Each replacement shortens the text, so the search from the start ends.
            for (std::string next;
                 (next = StringReplace(result, oldText, newText, flags)) != result;) {
                result = std::move(next);
            }
        } else {
            result = StringReplace(result, oldText, newText, flags | ReplaceFlags::ReplaceAll);
        }
    }
    return trim ? Trim(result) : result;
}

std::string PadRight(std::string_view text, int width, char pad) {
    std::string result(text);
    const auto length = EncodedLength(text, SystemCodePage());
    // A width of zero or less, or a text already at least that long, comes back unchanged. For
    // example, "ab" at width 5 gains three pads: "ab   ".
    if (width > 0 && length < std::size_t(width)) {
        result.append(std::size_t(width) - length, pad);
    }
    return result;
}

double StrToFloatDefault(std::string_view text, double fallback) {
    return StrToFloatDef(text, fallback);
}

bool IsLocalAddress(std::string_view address) {
    return address == "127.0.0.1";
}

std::string TempFolder() {
    return GetTempPath();
}

} // namespace kvc::services
