/*
 * Reads the ETX-separated restriction text into a scope and its codes, and turns these into a
 * numbered-parameter SQL condition. Parse checks the count before the table, so a malformed count
 * is refused even when the table is unknown too.
 */
#include "erp/host/data_restriction.h"

#include "runtime/exceptions.h"
#include "runtime/strings.h"

namespace kvc::host {

namespace {

constexpr char kSeparator = '\x03';

// A trailing ETX adds no empty field, but two ETX in a row give an empty one: "a\x03b\x03" gives
// ["a", "b"], and "a" gives ["a"].
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(kSeparator, start)) != std::string_view::npos;
         start = end + 1) {
        fields.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        fields.push_back(text.substr(start));
    }
    return fields;
}

[[noreturn]] void Refuse(std::string_view why) {
    throw EConvertError("The data restriction does not read: " + std::string(why));
}

} // namespace

DataRestriction DataRestriction::Parse(std::string_view text) {
    DataRestriction restriction;
    if (text.empty()) {
        return restriction;
    }
    const std::vector<std::string_view> fields = Fields(text);
    std::int32_t count = 0;
    if (fields.size() < 2 || !TryStrToInt(fields[1], count) || count < 0) {
        Refuse("no count of codes");
    }
    // At least two fields are known here, so the subtraction cannot wrap; "CMSMB\x03" "2\x03"
    // "01\x03" "02\x03" has four fields, leaving 2 codes for the count 2, and fields past the
    // counted codes are ignored.
    if (fields.size() - 2 < std::size_t(count)) {
        Refuse("it counts " + std::to_string(count) + " codes and names " +
               std::to_string(fields.size() - 2));
    }
    const std::string table = Trim(fields[0]);
    if (table.empty()) {
        if (count > 0) {
            Refuse("codes without a table");
        }
        return restriction;
    }
    // The table name matches ignoring letter case.
    if (SameText(table, "CMSMB")) {
        restriction.scope_ = Scope::Factories;
    } else if (SameText(table, "CMSMC")) {
        restriction.scope_ = Scope::Warehouses;
    } else {
        Refuse("no restriction of table " + table);
    }
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        // Codes are kept exactly as they stand, not trimmed.
        restriction.codes_.emplace_back(fields[2 + i]);
    }
    return restriction;
}

std::string DataRestriction::SqlCondition(std::string_view factoryColumn,
                                          std::string_view warehouseColumn,
                                          std::vector<std::string>& parameters) const {
    const std::string_view column = scope_ == Scope::Factories    ? factoryColumn
                                    : scope_ == Scope::Warehouses ? warehouseColumn
                                                                  : std::string_view();
    // Scope None, or a scope whose column the caller passed empty, adds no condition.
    if (column.empty()) {
        return {};
    }
    if (codes_.empty()) {
        // No codes gives a condition that is always false, hiding every row of the covered kind.
        return " AND 0";
    }
    std::string condition = " AND " + std::string(column) + " IN (";
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        // Placeholders number on from the parameters already present: with two parameters before
        // it and the codes 01 and 02 the result is " AND column IN (?3, ?4)".
        parameters.push_back(codes_[i]);
        condition += (i == 0 ? "?" : ", ?") + std::to_string(parameters.size());
    }
    return condition + ")";
}

} // namespace kvc::host
