// How the host's services read the arguments of late-bound calls and build
// their answers: texts arrive as OleStr, or as AnsiStr of a code page when a
// client converted them toward the server; rows leave as arrays of texts.
#pragma once

#include "erp/host/host_database.h"
#include "runtime/variant.h"

#include <string>
#include <vector>

namespace kvc::host {

// The text of an argument: "" for Empty and Null, an AnsiStr decoded from its
// code page, anything else as its classic text. An array raises EVariantError.
std::string ArgumentText(const Variant& value);

// The texts of an argument that is an array (one dimension, any bounds), or
// of a single value as a one-element list; none for Empty and Null.
std::vector<std::string> ArgumentTexts(const Variant& value);

// A row as an array [0..n-1] of texts.
Variant RowValue(const DataRow& row);
// Rows as an array [0..n-1] of rows; an empty array [0..-1] for none.
Variant RowsValue(const std::vector<DataRow>& rows);

} // namespace kvc::host
