/*
 * Prepares a private folder that stands in for the machine of a run: a drive C: tree holding the
 * client folder and its profile, a linked language folder, the server package folder, a call-log
 * folder and a temporary folder, plus a registry export file. PrepareInstallation fills an
 * Installation step by step. It makes each folder before anything is written or linked into it,
 * and writes the registry file last, once every key is known. Native paths become Windows paths
 * through a DriveMap built from the inherited KVC_DRIVES plus this run's C: mapping.
 * ParseServerChoice reads the server option, and ConfiguredJobStore reads back where the
 * in-process server keeps its jobs.
 */
#include "erp/host/run_installation.h"

#include "platform/drive_map.h"
#include "platform/environment.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "platform/system_info.h"
#include "platform/windows_path.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "services/config/client_installation.h"

#include <system_error>
#include <utility>

namespace kvc::host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kClientPath = "C:\\KVC\\";
constexpr const char* kServerPath = "C:\\KVCS\\";
constexpr const char* kDefaultJobStoreName = "ReportCounterS.db";

void MakeFolder(const fs::path& folder) {
    std::error_code error;
    // create_directories also succeeds when the folder already exists, so a second run over the
    // same private folder reuses it. Only a real failure becomes EInOutError, carrying the
    // system's message.
    fs::create_directories(folder, error);
    if (error) {
        throw EInOutError("Cannot make the folder " + folder.string() + ": " + error.message());
    }
}

// The build's file in place, as an installation would hold a copy of it.
void LinkFile(const fs::path& file, const fs::path& link) {
    std::error_code error;
    // Whatever already has the link's name is removed first, with its error ignored, because
    // create_symlink fails on an existing name. Only the error from making the link is reported,
    // and the target is made absolute so the link resolves wherever it is read from.
    fs::remove(link, error);
    fs::create_symlink(fs::absolute(file), link, error);
    if (error) {
        throw EInOutError("Cannot link " + link.string() + ": " + error.message());
    }
}

} // namespace

ServerChoice ParseServerChoice(const std::string& text) {
    if (text == "in-process") {
        return {};
    }
    // The last colon splits host from port, so "::1:8000" gives host "::1" and port 8000. A
    // leading colon (":211") has no host and is rejected. The port must read as a whole number
    // from 1 to 65535, so "db:0" and "db:70000" both throw.
    const std::size_t colon = text.rfind(':');
    int port = 0;
    if (colon == std::string::npos || colon == 0 || !TryStrToInt(text.substr(colon + 1), port) ||
        port <= 0 || port > 65535) {
        throw EConvertError("the server is in-process or HOST:PORT, not " + text);
    }
    return {false, text.substr(0, colon), port};
}

Installation PrepareInstallation(const InstallationRequest& request) {
    const std::optional<services::Workstation> workstation =
        services::WorkstationOfLanguage(request.language);
    if (!workstation) {
        throw EConvertError("the language is CHS, CHT or ENG, not " + request.language);
    }
    Installation made;
    made.folder = fs::absolute(request.folder);
    made.driveC = made.folder / "c";
    made.registryFile = made.folder / "registry.reg";
    made.clientPath = kClientPath;
    made.systemCodePage = workstation->systemCodePage;
    // The drives the environment maps stay; C: is this run's.
    const std::string inherited = GetEnvironmentVariableOr("KVC_DRIVES", "");
    // With KVC_DRIVES "D=/data" the run gets "D=/data;C=<folder>/c"; with none set it gets only
    // the C= entry.
    made.drives = (inherited.empty() ? "" : inherited + ";") + "C=" + made.driveC.string();
    const DriveMap drives =
        DriveMap::Parse(made.drives, GetEnvironmentVariableOr("KVC_SHARES", ""));

    std::error_code error;
    const fs::path client = made.driveC / "KVC";
    MakeFolder(client);
    // Written through the drive map of this program as it is now.
    services::WriteClientProfile(
        ToWindowsPath(client),
        services::ProfileOfWorkstation(*workstation, request.server.host, request.server.port));
    const fs::path languages = client / "MultiLanguage";
    // The old MultiLanguage entry is removed first, with its error ignored, so a rerun without a
    // language folder leaves none behind. A link is made only when the given path is an existing
    // directory.
    fs::remove(languages, error);
    if (!request.languageFolder.empty() && fs::is_directory(request.languageFolder)) {
        fs::create_directory_symlink(fs::absolute(request.languageFolder), languages, error);
        if (error) {
            throw EInOutError("Cannot link " + languages.string() + ": " + error.message());
        }
    }

    // Builds a ClassesRoot key named by the ProgID, whose Library value is the file's absolute
    // path as the drive map shows it to Windows code.
    auto library = [&drives](const char* progId, const fs::path& file) {
        RegistryExportKey key;
        key.root = RootKey::ClassesRoot;
        key.path = progId;
        // A file without an extension ends in "." so that no ".dll" is added.
        const std::string path = drives.ToWindows(fs::absolute(file));
        // A file named "host" is registered as "...\host." so no extension is added to it.
        key.String("Library", file.has_extension() ? path : path + ".");
        return key;
    };
    // The server installation: the program's server library in its package
    // folder, where a local run looks for it first.
    made.serverPath = kServerPath;
    const fs::path package = made.driveC / "KVCS" / "S_PKG";
    MakeFolder(package);
    if (!request.programServerLibrary.empty()) {
        LinkFile(request.programServerLibrary, package / request.programServerLibrary.filename());
    }
    made.callLog = client / "Log" / "calls.log";
    MakeFolder(made.callLog.parent_path());
    made.tempFolder = made.folder / "temp";
    MakeFolder(made.tempFolder);

    // The first key carries the client path and also receives the ServerPath value.
    std::vector<RegistryExportKey> keys{services::ClientPathKey(made.clientPath)};
    keys.front().String("ServerPath", made.serverPath);
    // The desktop stand-ins write down every call and start nothing.
    for (const auto& [progId, file] : {std::pair{kQueueProgId, request.queueLibrary},
                                       std::pair{kBrowserProgId, request.browserLibrary}}) {
        // The queue and browser libraries are registered only when given. Each key also names the
        // call log and sets Launch to 0.
        if (!file.empty()) {
            RegistryExportKey key = library(progId, file);
            key.String("CallLog", drives.ToWindows(made.callLog));
            key.Dword("Launch", 0);
            keys.push_back(std::move(key));
        }
    }
    // Only an in-process server gets a job store in the client folder, a key naming it and a
    // registration of its library. A remote server leaves jobStore empty.
    if (request.server.inProcess) {
        made.jobStore = client / "ReportCounterS.db";
        RegistryExportKey server;
        server.path = kServerRegistryKey;
        server.String(kJobStoreValue, drives.ToWindows(*made.jobStore));
        keys.push_back(server);
        keys.push_back(library(kServerProgId, request.serverLibrary));
    }
    keys.push_back(library(kApplicationProgId, request.hostProgram));
    WriteRegistryExport(made.registryFile, keys);
    return made;
}

// Reads the key under HKEY_LOCAL_MACHINE read-only. A missing key or a value that is blank after
// trimming falls back to the default name in the temporary path, and ToNativePath turns the
// Windows path into the returned result.
std::optional<fs::path> ConfiguredJobStore() {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    std::string file;
    if (registry.OpenKeyReadOnly(kServerRegistryKey)) {
        file = Trim(registry.ReadString(kJobStoreValue));
    }
    // Where the in-process server keeps it when the registry names none.
    if (file.empty()) {
        file = IncludeTrailingBackslash(GetTempPath()) + kDefaultJobStoreName;
    }
    return ToNativePath(file);
}

} // namespace kvc::host
