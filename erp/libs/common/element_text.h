// The text of an element of an array a report window hands over, in UTF-8.
#pragma once

#include "runtime/variant.h"

#include <string>

namespace kvc::erp {

// Byte strings are read in their code page (936, the code page of the
// requests, when it is not given); numbers and Booleans print; Empty and Null
// are the empty text. Arrays and objects raise EConvertError naming what.
std::string ElementText(const Variant& value, const std::string& what);

} // namespace kvc::erp
