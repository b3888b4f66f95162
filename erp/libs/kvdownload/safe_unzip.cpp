/*
 * Unpacks a zip archive into a folder in two passes. First every entry name is validated into path
 * components. Then each entry is resolved under the target, checked again after links are
 * resolved, and written through a ReplacementFile. Files are committed only after all entries were
 * extracted, so a failure while reading deletes the temporaries and replaces no file. Each failure
 * is raised as a DownloadError with KVDOWNLOAD_WRITE_FAILED.
 */
#include "erp/libs/kvdownload/safe_unzip.h"

#include "erp/libs/kvdownload/download_error.h"
#include "erp/libs/kvdownload/folder_names.h"
#include "erp/libs/kvdownload/replacement_file.h"
#include "kvc_libs/kvdownload.h"
#include "platform/drive_map.h"

#include <array>
#include <filesystem>
#include <memory>
#include <zip.h>

namespace kvc::erp {

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kUnzipFailed = KVDOWNLOAD_WRITE_FAILED;

struct ArchiveCloser {
    // zip_discard closes the archive without writing anything back, which fits an archive opened
    // read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

[[noreturn]] void Fail(const std::string& what) {
    throw DownloadError(kUnzipFailed, what);
}

Archive OpenArchive(std::string_view zipFile) {
    const auto native = DriveMap::FromEnvironment().ToNative(zipFile);
    if (!native) {
        Fail("Zip file cannot be reached: " + std::string(zipFile));
    }
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency when it opens it; on failure the
    // libzip code left in code is turned into its message text.
    Archive archive(zip_open(native->c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        Fail("Cannot open zip file " + std::string(zipFile) + ": " + reason);
    }
    return archive;
}

// Whether path, once its existing part is resolved (links included), lies inside folder.
bool Inside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    // Compares component by component rather than as strings: with folder "/t/out", "/t/out/a" is
    // inside but "/t/outer/a" is not, since "out" differs from "outer".
    auto b = base.begin();
    auto p = resolved.begin();
    for (; b != base.end(); ++b, ++p) {
        if (b->empty() && std::next(b) == base.end()) {
            return true; // the trailing "" of a folder path
        }
        if (p == resolved.end() || *b != *p) {
            return false;
        }
    }
    return true;
}

struct PlannedEntry {
    zip_uint64_t index;
    std::string name;
    std::vector<std::string> components;
    bool directory;
    std::time_t modified;
};

std::vector<PlannedEntry> PlanEntries(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<PlannedEntry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0) {
            Fail("Cannot read entry " + std::to_string(i) + " of the zip file");
        }
        const std::string name = stat.name;
        // The members are initialized left to right, so EntryComponents has already refused an
        // empty name before name.back() is read.
        PlannedEntry entry{zip_uint64_t(i), name, EntryComponents(name),
                           name.back() == '/' || name.back() == '\\',
                           (stat.valid & ZIP_STAT_MTIME) != 0 ? stat.mtime : std::time_t(0)};
        entries.push_back(std::move(entry));
    }
    return entries;
}

void ExtractEntry(zip_t* archive, const PlannedEntry& entry, ReplacementFile& file) {
    Entry in(zip_fopen_index(archive, entry.index, 0));
    if (!in) {
        Fail("Cannot read " + entry.name + ": " + zip_strerror(archive));
    }
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
        if (got < 0) {
            Fail("Cannot read " + entry.name + ": " + zip_file_strerror(in.get()));
        }
        if (got == 0) {
            break;
        }
        file.Write(buffer.data(), std::size_t(got));
    }
    if (entry.modified != 0) {
        file.SetModified(entry.modified);
    }
    // Closing here sets the permissions and the time on the temporary before it is renamed; the
    // later Commit finds it closed and only renames.
    file.Close();
}

} // namespace

std::vector<std::string> EntryComponents(std::string_view entryName) {
    const auto refuse = [entryName](const char* why) {
        throw DownloadError(kUnzipFailed,
                            "Refused zip entry \"" + std::string(entryName) + "\": " + why);
    };
    if (entryName.empty()) {
        refuse("empty name");
    }
    // Absolute names and drive letters are refused outright rather than stripped, unlike remote
    // names in the download folder.
    if (entryName.front() == '/' || entryName.front() == '\\') {
        refuse("absolute path");
    }
    if (entryName.size() >= 2 && entryName[1] == ':') {
        refuse("drive in name");
    }
    // A colon anywhere in a component, as in "a/c:x", is refused too.
    auto components = ComponentsInside(entryName, [&](std::string_view part) {
        if (part.find(':') != std::string_view::npos) {
            refuse("drive in name");
        }
    });
    if (!components) {
        refuse("leaves the target folder");
    }
    if (components->empty()) {
        refuse("no file name");
    }
    return *std::move(components);
}

int UnzipInto(std::string_view zipFile, std::string_view targetFolder) {
    const Archive archive = OpenArchive(zipFile);
    const auto target = DriveMap::FromEnvironment().ToNative(targetFolder);
    if (!target) {
        Fail("Target folder cannot be reached: " + std::string(targetFolder));
    }
    const std::vector<PlannedEntry> entries = PlanEntries(archive.get());

    std::error_code ec;
    fs::create_directories(*target, ec);
    if (!fs::is_directory(*target)) {
        Fail("Cannot create the folder " + std::string(targetFolder));
    }
    std::vector<ReplacementFile> files;
    for (const PlannedEntry& entry : entries) {
        // The check runs on the path ResolveLetterCase gives, with links in its existing part
        // resolved, so a link already in the target folder cannot lead an entry outside it.
        const fs::path path = ResolveLetterCase(*target, entry.components);
        if (!Inside(*target, path)) {
            Fail("Refused zip entry \"" + entry.name + "\": leaves the target folder");
        }
        if (entry.directory) {
            fs::create_directories(path, ec);
            if (!fs::is_directory(path)) {
                Fail("Cannot create the folder for " + entry.name);
            }
            continue;
        }
        // Each ReplacementFile stays in files until every entry is extracted; a later failure
        // destroys the vector and deletes all the temporaries.
        files.emplace_back(path);
        ExtractEntry(archive.get(), entry, files.back());
    }
    // Only now are the targets replaced, one after another in archive order.
    for (ReplacementFile& file : files) {
        file.Commit();
    }
    // Only files are counted; directory entries are not.
    return int(files.size());
}

} // namespace kvc::erp
