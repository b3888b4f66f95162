// libFuzzer target for the form-definition reader: the bytes are a definition
// file as someone may have edited it. A definition either parses or raises
// EReadError naming its file and line; anything else is a finding.
#include "toolkit/forms/dfm_parser.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kvc::DfmRootClassName(text);
    try {
        kvc::ParseDfm(text, "fuzz.dfm");
    } catch (const kvc::EReadError&) {
    }
    return 0;
}
