// A client installation for a stand-in workstation, written the way the
// client configuration (TTesseraIniC) reads it back: the registry key naming
// the client folder and the profile file TesseraC.ini in that folder. Tools
// that prepare a machine write it (kvc-host run, kvc-tool render --lang); the
// system itself never writes its configuration.
#pragma once

#include "platform/registry_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace kvc::services {

// The code pages of a workstation of an interface language: the interface
// code page the profile names and the system code page of such a machine.
struct Workstation {
    std::string language;          // "CHS", "CHT" or "ENG"
    std::string interfaceCodePage; // "936", "950" or "437"
    std::string systemCodePage;    // "936", "950" or "1252"
};

// CHS, CHT or ENG (letter case ignored); none for another text.
std::optional<Workstation> WorkstationOfLanguage(std::string_view language);

// What TesseraC.ini says; every key is written.
struct ClientProfile {
    std::string langType = "ENG";           // [Client Components] LangType
    std::string uiCodePage = "936";         // [CodePage] UICodePage
    std::string dbCodePage = "936";         // [CodePage] DBCodePage
    std::string computerName = "127.0.0.1"; // [Server Information] ComputerName
    int serverPort = 211;                   // [Server Information] ServerPort
};

// The profile of a workstation of that language with one server.
ClientProfile ProfileOfWorkstation(const Workstation& workstation, std::string computerName,
                                   int serverPort);

// Writes TesseraC.ini into the client folder (a Windows path, "C:\ERP\"),
// keeping the other lines of a file that is there. Raises EInOutError when the
// file cannot be written.
void WriteClientProfile(std::string_view clientPath, const ClientProfile& profile);

// HKEY_LOCAL_MACHINE\Software\KVC\Tessera with "ClientPath".
RegistryExportKey ClientPathKey(std::string clientPath);

} // namespace kvc::services
