/*
 * Turns one element of a variant array into UTF-8 text, choosing the conversion by the variant's
 * kind and raising for kinds that hold no single text.
 */
#include "erp/libs/common/element_text.h"

#include "platform/codepage.h"
#include "runtime/exceptions.h"

namespace kvc::erp {

std::string ElementText(const Variant& value, const std::string& what) {
    constexpr int kRequestCodePage = 936;
    switch (value.Kind()) {
    case VariantKind::Empty:
    case VariantKind::Null:
        return {};
    case VariantKind::AnsiStr:
        // An AnsiStr tagged with code page 0 is decoded as 936, so untagged request bytes still
        // come out as text.
        return CodePageToUtf8(value.AnsiBytes(), value.AnsiCodePage() != 0
                                                     ? int(value.AnsiCodePage())
                                                     : kRequestCodePage);
    case VariantKind::Array:
    case VariantKind::Dispatch:
        throw EConvertError(what + " is not a text but " +
                            std::string(VariantKindName(value.Kind())));
    default:
        return value.AsString();
    }
}

} // namespace kvc::erp
