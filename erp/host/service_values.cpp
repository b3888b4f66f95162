/*
 * Turns late-bound call arguments into UTF-8 texts, and database rows into Variant arrays of rows.
 */
#include "erp/host/service_values.h"

#include "platform/codepage.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"

namespace kvc::host {

std::string ArgumentText(const Variant& value) {
    // An AnsiStr whose code page is 0 takes the VarToStr path like any other value.
    if (value.Kind() == VariantKind::AnsiStr && value.AnsiCodePage() != 0) {
        return CodePageToUtf8(value.AnsiBytes(), int(value.AnsiCodePage()));
    }
    return VarToStr(value);
}

std::vector<std::string> ArgumentTexts(const Variant& value) {
    if (value.IsEmpty() || value.IsNull()) {
        return {};
    }
    if (!value.IsArray()) {
        return {ArgumentText(value)};
    }
    if (value.Array().DimCount() != 1) {
        throw EVariantError("A list of texts must be a one-dimensional array");
    }
    std::vector<std::string> texts;
    // Elements covers the array whatever its lower bound, so bounds [1..3] and [0..2] both give
    // three texts.
    for (const Variant& element : value.Array().Elements()) {
        texts.push_back(ArgumentText(element));
    }
    return texts;
}

Variant RowValue(const DataRow& row) {
    std::vector<Variant> cells(row.begin(), row.end());
    return VarArrayOf(std::move(cells));
}

Variant RowsValue(const std::vector<DataRow>& rows) {
    std::vector<Variant> values;
    values.reserve(rows.size());
    for (const DataRow& row : rows) {
        values.push_back(RowValue(row));
    }
    return VarArrayOf(std::move(values));
}

} // namespace kvc::host
