/*
 * Copies one file from the download folder to a local path. The folder comes from the caller or
 * from the machine registry, and the remote name is split into checked components and resolved
 * under the mapped folder. The bytes go through a ReplacementFile, so the local file is replaced
 * only once the whole copy was read. Each failure is raised as a DownloadError carrying a
 * KVDOWNLOAD code.
 */
#include "erp/libs/kvdownload/download_source.h"

#include "erp/libs/kvdownload/download_error.h"
#include "erp/libs/kvdownload/folder_names.h"
#include "erp/libs/kvdownload/replacement_file.h"
#include "kvc_libs/kvdownload.h"
#include "platform/drive_map.h"
#include "platform/registry.h"
#include "platform/windows_path.h"

#include <fstream>
#include <vector>

namespace kvc::erp {

namespace fs = std::filesystem;

namespace {

// Returns the empty text when the key cannot be opened, the value is missing or the value is not a
// string type; FetchFile turns that empty text into KVDOWNLOAD_NO_SOURCE.
std::string DownloadRoot() {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(kDownloadKey)) {
        return {};
    }
    const auto value = registry.ReadValue(kDownloadRootValue);
    if (!value ||
        (value->type != TRegDataType::rdString && value->type != TRegDataType::rdExpandString)) {
        return {};
    }
    return value->text;
}

// The components of a remote name below its drive or share part.
std::vector<std::string> NameComponents(std::string_view remoteName) {
    // The drive or share prefix is dropped before splitting, so "C:\pkg\a.dll" yields {"pkg",
    // "a.dll"} below the download folder rather than an absolute path.
    auto components = ComponentsInside(remoteName.substr(ExtractFileDrive(remoteName).size()));
    if (!components) {
        throw DownloadError(KVDOWNLOAD_BAD_NAME,
                            "Remote name leaves the download folder: " + std::string(remoteName));
    }
    if (components->empty()) {
        throw DownloadError(KVDOWNLOAD_BAD_NAME, "No remote file name given");
    }
    return *std::move(components);
}

} // namespace

fs::path RemoteFile(std::string_view root, std::string_view remoteName) {
    // The name is checked before the root is mapped, so a bad name is reported as
    // KVDOWNLOAD_BAD_NAME even when the folder cannot be reached.
    const std::vector<std::string> components = NameComponents(remoteName);
    const auto folder = DriveMap::FromEnvironment().ToNative(root);
    if (!folder) {
        throw DownloadError(KVDOWNLOAD_NO_SOURCE,
                            "Download folder cannot be reached: " + std::string(root));
    }
    return ResolveLetterCase(*folder, components);
}

std::uintmax_t FetchFile(std::string_view server, std::string_view remoteName,
                         std::string_view localFile) {
    const std::string root = server.empty() ? DownloadRoot() : std::string(server);
    if (root.empty()) {
        throw DownloadError(KVDOWNLOAD_NO_SOURCE,
                            "No download folder: HKEY_LOCAL_MACHINE\\Software\\KOVA\\Torvenmark "
                            "has no DownloadRoot");
    }
    const fs::path source = RemoteFile(root, remoteName);
    std::ifstream in(source, std::ios::binary);
    std::error_code ec;
    // The regular-file test reports a folder or other non-regular entry as not found, even when
    // the stream opened.
    if (!in || !fs::is_regular_file(source, ec)) {
        throw DownloadError(KVDOWNLOAD_NOT_FOUND, "File not found: " + std::string(remoteName));
    }
    const auto target = DriveMap::FromEnvironment().ToNative(localFile);
    if (!target) {
        throw DownloadError(KVDOWNLOAD_WRITE_FAILED,
                            "Local file cannot be reached: " + std::string(localFile));
    }
    ReplacementFile replacement(*target);
    const std::uintmax_t bytes = replacement.CopyFrom(in);
    // A read error leaves the copy uncommitted; the ReplacementFile destructor then removes its
    // temporary and the existing local file stays as it was.
    if (in.bad()) {
        throw DownloadError(KVDOWNLOAD_NOT_FOUND, "Cannot read " + std::string(remoteName));
    }
    replacement.Commit();
    return bytes;
}

} // namespace kvc::erp
