// The names the library accepts for files below a folder: a remote name below
// the download folder, an entry name below the folder a zip file is unpacked in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvc::erp {

// The components of a name below a folder ("/" and "\" both separate; "."
// and empty components skipped); check sees each component kept, in order,
// and may raise. nullopt when a ".." would leave the folder.
std::optional<std::vector<std::string>>
ComponentsInside(std::string_view name,
                 const std::function<void(std::string_view component)>& check = {});

} // namespace kvc::erp
