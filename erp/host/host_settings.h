// What the reference host is set up with: where its sample database is, the
// interface language of its user, what it tells plug-ins about itself, and
// the server package folder whose files it lists for upgrades.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kvc::host {

inline constexpr std::int32_t kDefaultProductID = 1;

// The user's interface language; the catalogue and the lookup captions follow it.
enum class InterfaceLanguage { CHS, CHT, ENG };

// "CHS", "CHT" or "ENG", letter case ignored; anything else raises EConvertError.
InterfaceLanguage ParseInterfaceLanguage(std::string_view code);

struct HostSettings {
    // The sample ERP database (a native path), opened read-only on first use.
    std::filesystem::path databaseFile;
    // "CHS", "CHT" or "ENG".
    std::string language = "CHS";
    // What the application object answers as ProductID.
    std::int32_t productId = kDefaultProductID;
    // The server package folder (a native path) whose files GetFileList
    // knows; empty when the host knows none.
    std::filesystem::path packageFolder;
};

// A host run from its build: SampleERP.db beside the program, a Simplified
// Chinese user, product 1, no package folder.
HostSettings DefaultHostSettings();

} // namespace kvc::host
