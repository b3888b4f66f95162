// Which data a user may see, as the report window passes it to the validator
// (its BaseLimited property) and to the lookup window: the restricted table,
// ETX (character 3), the number of allowed codes, ETX, and each code followed
// by ETX ("CMSMB\x03" "2\x03" "01\x03" "02\x03").
//
// "CMSMB" limits factories: factories, warehouses and work orders of other
// factories are not found. "CMSMC" limits warehouses. An empty text, or an
// empty table with no codes, restricts nothing; a restriction with no codes
// hides everything it covers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvc::host {

class DataRestriction {
public:
    enum class Scope { None, Factories, Warehouses };

    // Raises EConvertError for a text that does not read: an unknown table,
    // a count that is no number or names more codes than follow.
    static DataRestriction Parse(std::string_view text);

    Scope GetScope() const { return scope_; }
    const std::vector<std::string>& Codes() const { return codes_; }

    // The SQL condition " AND column IN (?n, ...)" for the column of the
    // restricted kind, its codes appended to parameters (so that ?n counts on
    // from them); "" when the restriction does not cover the data (no
    // column of its kind is given).
    std::string SqlCondition(std::string_view factoryColumn, std::string_view warehouseColumn,
                             std::vector<std::string>& parameters) const;

private:
    Scope scope_ = Scope::None;
    std::vector<std::string> codes_;
};

} // namespace kvc::host
