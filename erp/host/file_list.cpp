/*
 * Describes one file of a package folder as a small XML fragment with its lower-cased name, its
 * modification time and its Windows path. Answers an empty text when the name is unusable or no
 * such file exists.
 */
#include "erp/host/file_list.h"

#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "platform/windows_path.h"
#include "runtime/datetime.h"
#include "runtime/strings.h"

#include <optional>

namespace kvc::host {

namespace {

// Folders of that name are skipped; the first plain file ListFolder gives is the answer.
std::optional<FolderEntry> FileEntry(const std::string& folder, const std::string& name) {
    for (const FolderEntry& entry : ListFolder(folder, name)) {
        if (!entry.directory) {
            return entry;
        }
    }
    return std::nullopt;
}

} // namespace

std::string FileListText(const std::filesystem::path& packageFolder, std::string_view fileName) {
    const std::string name = LowerCase(Trim(fileName));
    // Names holding path or wildcard characters are refused, so the name can neither leave the
    // folder nor match several files.
    if (packageFolder.empty() || name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\/:*?\"<>|") != std::string::npos) {
        return {};
    }
    const std::string folder = ExcludeTrailingBackslash(ToWindowsPath(packageFolder));
    std::optional<FolderEntry> entry = FileEntry(folder, name);
    if (!entry) {
        // Falls back to a zipped copy, whose modification time is used while the name and path
        // still give the plain file's name.
        entry = FileEntry(folder, name + ".zip");
    }
    if (!entry) {
        return {};
    }
    return "<File><Name>" + name + "</Name><Modify>" +
           FormatDateTime("yyyymmddhhnnss", entry->modified) + "</Modify><Path>" + folder + "\\" +
           name + "</Path></File>";
}

} // namespace kvc::host
