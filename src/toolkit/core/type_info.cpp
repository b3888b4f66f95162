/*
 * Builds the name tables behind enumeration and named-integer reflection and searches them in
 * order.
 */
#include "toolkit/core/type_info.h"

#include "runtime/strings.h"

namespace kvc {

// Splits the stringized enumerator list on commas and trims each name, so a value is its position:
// "alNone, alTop" gives alNone = 0 and alTop = 1.
TEnumInfo::TEnumInfo(std::string_view typeName, std::string_view names) : typeName_(typeName) {
    std::size_t start = 0;
    // An empty list still yields one empty name, and a trailing comma adds an empty last name,
    // because the loop runs once past the last comma.
    while (start <= names.size()) {
        std::size_t comma = names.find(',', start);
        if (comma == std::string_view::npos) {
            comma = names.size();
        }
        names_.push_back(Trim(names.substr(start, comma - start)));
        start = comma + 1;
    }
}

std::optional<int> TEnumInfo::ValueOf(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (SameText(names_[i], name)) {
            return int(i);
        }
    }
    return std::nullopt;
}

std::string_view TEnumInfo::NameOf(int value) const {
    if (value < 0 || value >= Count()) {
        return {};
    }
    return names_[std::size_t(value)];
}

TIdentMap::TIdentMap(std::string_view typeName,
                     std::initializer_list<std::pair<std::string_view, std::int64_t>> entries)
    : typeName_(typeName) {
    for (const auto& [name, value] : entries) {
        entries_.emplace_back(std::string(name), value);
    }
}

// The first entry whose name matches, ignoring case, wins.
std::optional<std::int64_t> TIdentMap::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : entries_) {
        if (SameText(n, name)) {
            return v;
        }
    }
    return std::nullopt;
}

// When several names share a value, the earliest listed one is returned, so that is the name
// written back.
std::string_view TIdentMap::NameOf(std::int64_t value) const {
    for (const auto& [n, v] : entries_) {
        if (v == value) {
            return n;
        }
    }
    return {};
}

} // namespace kvc
