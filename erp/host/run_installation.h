// The machine a `kvc-host run` prepares for itself and its plug-in, in a
// private folder: drive C: with a client installation (C:\KVC\, its
// TesseraC.ini naming the interface code page of the language and the one
// server, its MultiLanguage folder the build's language files), and a
// registry file naming the client folder, the in-process application server's
// library and job store, and this program as the library of the host's
// application object for plug-ins run stand-alone. Beside it a server
// installation (C:\KVCS\, its package folder S_PKG holding the program's
// server library), the report queue and the browser with their call log and
// without a desktop, and a temporary folder of the run's own (where local
// runs leave their reports).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kvc::host {

// "in-process" (the application server created in this process from its
// library; the client configuration names 127.0.0.1), or "HOST:PORT".
struct ServerChoice {
    bool inProcess = true;
    std::string host = "127.0.0.1";
    int port = 211;
};

// Raises EConvertError for a text of neither form.
ServerChoice ParseServerChoice(const std::string& text);

struct InstallationRequest {
    std::filesystem::path folder; // the private folder; made when missing
    std::string language = "CHS"; // CHS, CHT or ENG
    ServerChoice server;
    std::filesystem::path languageFolder; // the build's MultiLanguage folder
    std::filesystem::path serverLibrary;  // ReportCounterS.dll
    std::filesystem::path hostProgram;    // the kvc-host program
    // The program's server library (WVTR57S.DLL), put into the server's
    // package folder; none leaves that folder empty.
    std::filesystem::path programServerLibrary;
    std::filesystem::path queueLibrary;   // QueueManagerC.dll
    std::filesystem::path browserLibrary; // KvcBrowser.dll
};

struct Installation {
    std::filesystem::path folder;
    std::filesystem::path registryFile;
    std::filesystem::path driveC;
    std::string clientPath; // "C:\KVC\"
    // The in-process server's job store (a native path); none with a remote server.
    std::optional<std::filesystem::path> jobStore;
    // The environment of the run, for this program and its plug-in.
    std::string drives;               // KVC_DRIVES
    std::string systemCodePage;       // KVC_ACP
    std::string serverPath;           // "C:\KVCS\"
    std::filesystem::path callLog;    // of the report queue and the browser (native)
    std::filesystem::path tempFolder; // TMPDIR of the run
};

// Writes the files; raises EInOutError (or EConvertError for an unknown
// language) when it cannot.
Installation PrepareInstallation(const InstallationRequest& request);

// The registry values the in-process application server reads, and the
// ProgIDs this host's files serve.
inline constexpr const char* kServerProgId = "ReportCounterS.dmReportCounter";
inline constexpr const char* kServerRegistryKey = "Software\\KVC\\ReportCounterS";
inline constexpr const char* kJobStoreValue = "JobStore";
inline constexpr const char* kApplicationProgId = "ArborWorkCenter.Manager";
inline constexpr const char* kQueueProgId = "QueueManagerC.Class1";
inline constexpr const char* kBrowserProgId = "InternetExplorer.Application";

// The job store of the in-process server, as it finds it: the file the
// registry names, else ReportCounterS.db in the temporary folder (a native
// path); none when that path cannot be reached.
std::optional<std::filesystem::path> ConfiguredJobStore();

} // namespace kvc::host
