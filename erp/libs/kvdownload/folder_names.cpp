/*
 * Splits a relative name into its components and refuses every name that uses "..".
 */
#include "erp/libs/kvdownload/folder_names.h"

namespace kvc::erp {

std::optional<std::vector<std::string>>
ComponentsInside(std::string_view name,
                 const std::function<void(std::string_view component)>& check) {
    std::vector<std::string> components;
    while (!name.empty()) {
        const auto cut = name.find_first_of("\\/");
        const std::string_view part = name.substr(0, cut);
        name = cut == std::string_view::npos ? std::string_view() : name.substr(cut + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        // Any ".." is refused, even one that would stay inside, so "a/../b" gives nullopt rather
        // than {"b"}.
        if (part == "..") {
            return std::nullopt;
        }
        if (check) {
            check(part);
        }
        components.emplace_back(part);
    }
    // A name made only of separators and "." gives an empty vector, not nullopt.
    return components;
}

} // namespace kvc::erp
