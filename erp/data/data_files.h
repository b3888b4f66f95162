// Readers of the sample data's text files. Each names the file and the line
// of what it refuses ("tables/MOCTA.csv:12: ..."), so a build that stops on a
// broken file says where to look.
#pragma once

#include "runtime/exceptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace kvc::erp {

// A sample data file that cannot be read or loaded; the message starts with
// the file's name and, where one is to blame, the line.
KVC_DECLARE_EXCEPTION(ESampleDataError, Exception);

// Raises ESampleDataError "file:line: what".
[[noreturn]] void ThrowAt(std::string_view file, int line, std::string_view what);

// Raises ESampleDataError naming the first line that is not UTF-8.
void RequireUtf8(std::string_view text, std::string_view file);

// One record of a CSV file and the line it starts on.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// A CSV file as RFC 4180 writes it: fields separated by ",", a field in
// double quotes may hold commas, line breaks and doubled quotes. Lines end in
// LF or CR LF; a byte-order mark is skipped. A quote inside an unquoted field,
// text after a closing quote and an unclosed quote are refused.
std::vector<CsvRecord> ReadCsv(std::string_view text, std::string_view file);

// One message of the catalogue file.
struct CatalogueMessage {
    int line = 0; // of its header
    std::string kind;
    std::string number;
    std::string chs;
    std::string cht;
    std::string eng;
};

// The catalogue file: blocks of a header "[KIND NUMBER]" and the lines
// "CHS = text", "CHT = text", "ENG = text"; "#" starts a comment line. A
// message needs all three texts, none of them empty.
std::vector<CatalogueMessage> ReadMessageCatalogue(std::string_view text, std::string_view file);

} // namespace kvc::erp
